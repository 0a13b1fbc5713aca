/*
 * Holds a rotary knob's state and arithmetic apart from the widget. Each mutating call returns a
 * KnobStep telling the caller whether to emit, which value to send and whether to repaint. value
 * holds whole positions between minValue and maxValue. A tenths kind stores the truncated position
 * but signals ten times the requested value. Painting works in a 200-unit square centred on the
 * widget: the tick scale, then the disc, then the pointer and optional number. forEachTick makes
 * the tick mask and the drawing agree.
 */
#include "gui/widgets/KnobCore.h"

#include "gui/widgets/AppFont.h"

#include <QDebug>
#include <QPainter>
#include <QPolygonF>
#include <QVector>
#include <QtGlobal>

#include <climits>
#include <cmath>

namespace {

// Truncates toward zero; saturates instead of overflowing.
int toPosition(double v)
{
    // NaN maps to position 0.
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= double(INT_MAX))
        return INT_MAX;
    if (t <= double(INT_MIN))
        return INT_MIN;
    return int(t);
}

} // namespace

KnobCore::KnobCore(const KnobKind& k) : kind(k), defaultValue(k.defaultValue) {}

double KnobCore::clamp(double v) const
{
    if (v < minValue)
        return minValue;
    if (v > maxValue)
        return maxValue;
    return v;
}

bool KnobCore::endGuard(double target) const
{
    return (value == minValue && target > 0) || (value == maxValue && target < 0);
}

KnobStep KnobCore::storeTenths(double p)
{
    // Emits even when nothing changed. p = 2.57 stores 2 and signals 25.
    value = toPosition(p);
    KnobStep s;
    s.emitted = true;
    s.signalValue = toPosition(p * 10);
    s.repaint = true;
    return s;
}

KnobStep KnobCore::storePosition(int n)
{
    value = n;
    KnobStep s;
    s.emitted = true;
    s.signalValue = n;
    s.repaint = true;
    return s;
}

KnobStep KnobCore::setRange(double min, double max)
{
    // An empty or inverted range is refused with an empty step, and nothing changes.
    if (min >= max)
        return {};
    minValue = min;
    maxValue = max;
    // Only a tenths kind pulls an out-of-range value back and emits. Other kinds keep a value
    // outside the new range until it next moves.
    if (kind.tenths && (value < minValue || value > maxValue))
        return storeTenths(clamp(value));
    KnobStep s;
    s.repaint = true;
    return s;
}

KnobStep KnobCore::setMinValue(double min)
{
    // Tenths kinds go through setRange so the value is clamped into the new bound.
    if (kind.tenths)
        return setRange(min, maxValue);
    if (min >= maxValue)
        return {};
    minValue = min;
    KnobStep s;
    s.repaint = true;
    return s;
}

KnobStep KnobCore::setMaxValue(double max)
{
    if (kind.tenths)
        return setRange(minValue, max);
    if (minValue >= max)
        return {};
    maxValue = max;
    KnobStep s;
    s.repaint = true;
    return s;
}

KnobStep KnobCore::setValue(int v)
{
    // Here v is in tenths: 25 becomes 2.5, is stored as 2 and is signalled as 25, even when
    // unchanged.
    if (kind.tenths)
        return storeTenths(clamp(v / 10.0));
    // Other kinds compare the raw input before clamping. An equal value gives no signal, and an
    // out-of-range value equal to the stored one is not pulled in.
    if (v == value)
        return {};
    return storePosition(toPosition(clamp(v)));
}

KnobStep KnobCore::setValue(double v)
{
    // Text fields can parse "nan"; it is no position.
    if (std::isnan(v))
        return {};
    // Cut to one decimal first: 2.57 becomes 2.5, so 2 is stored and 25 is signalled.
    if (kind.tenths)
        return storeTenths(clamp(std::trunc(v * 10) / 10));
    // Truncated toward zero, so -1.9 becomes -1.
    return setValue(toPosition(v));
}

KnobStep KnobCore::setSilently(int v)
{
    // Unlike setValue, v is a position for every kind. It is compared before clamping, and only a
    // repaint is requested.
    if (v == value)
        return {};
    value = toPosition(clamp(v));
    KnobStep s;
    s.repaint = true;
    return s;
}

bool KnobCore::setPrecision(int p)
{
    // Precisions above 3 are refused and return false.
    if (p > 3)
        return false;
    return assign(precision, p);
}

void KnobCore::press()
{
    if (!mouseEnabled)
        return;
    // Drags measure from the value at press time, not from the current one.
    pressedValue = value;
    pressed = true;
}

KnobStep KnobCore::drag(int dy)
{
    if (!mouseEnabled || !pressed)
        return {};
    // The target is the press-time value minus the vertical offset scaled down by pressedSpeed and
    // the kind's divisor. A drag with no press before it does nothing.
    return moveTo(pressedValue - dy / pressedSpeed / kind.dragDivisor);
}

KnobStep KnobCore::wheel(int delta)
{
    if (!mouseEnabled)
        return {};
    // delta / 24 is integer division. A 120-unit notch gives 5 / 5.0 = 1 position, -120 gives -1,
    // and any delta below 24 in size moves nothing.
    const double target = value + (delta / 24) / 5.0;
    if (kind.wheelValueLog) {
        // As the stream writes them (a double to six significant digits), at
        // a fraction of the stream's cost on every notch.
        qDebug("%s %d", kind.wheelValueLog, value);
        qDebug("%s %g", kind.wheelTargetLog, target);
    }
    return moveTo(target);
}

KnobStep KnobCore::moveTo(double target)
{
    // The target is clamped first. The tenths branch then keeps one decimal; other kinds truncate
    // and skip an unchanged position.
    const double t = clamp(target);
    if (endGuard(t))
        return {};
    if (kind.tenths)
        return storeTenths(clamp(std::trunc(t * 10) / 10));
    const int n = toPosition(t);
    if (n == value)
        return {};
    return storePosition(n);
}

KnobStep KnobCore::doubleClick()
{
    if (!mouseEnabled)
        return {};
    // For tenths kinds defaultValue is in tenths: 25 resets to 2.5 and signals 25.
    if (kind.tenths)
        return storeTenths(clamp(defaultValue / 10.0));
    if (defaultValue == value)
        return {};
    return storePosition(toPosition(clamp(defaultValue)));
}

bool KnobCore::tickLit(int i, double tickAngle, double valueAngle) const
{
    // Single-sided scale: ticks up to the value's angle are lit, and none are lit at the minimum.
    if (!doublePercent) {
        if (value == minValue)
            return false;
        return valueAngle >= tickAngle;
    }
    const int half = step / 2;
    const double centre = minValue + (maxValue - minValue) * 0.5;
    // Two-sided scale: ticks fill from the middle tick toward the value. With step 10 and the
    // value at minimum, ticks 0 to 5 are lit. At exact centre all ticks are dark.
    bool lit = i < half ? !(valueAngle > tickAngle) : valueAngle >= tickAngle;
    if (value == minValue && i < half)
        lit = true;
    if (centre >= value && i == half)
        lit = true;
    if (value == centre)
        lit = false;
    return lit;
}

// Calls f(i, lit, spacing) for each tick i from the first, the angles summed as
// the scale is drawn, so that a mask and a drawing agree tick for tick.
template <class F> void KnobCore::forEachTick(F&& f) const
{
    const double span = 360 - startAngle - endAngle;
    // Step 0 draws a single tick at the start angle.
    const double spacing = step != 0 ? span / step : 0;
    // Each range setter refuses min >= max, so none of them can make this divisor zero.
    const double valueAngle = span * (value - minValue) / (maxValue - minValue);
    double tickAngle = 0;
    for (int i = 0; i <= step; ++i) {
        f(i, tickLit(i, tickAngle, valueAngle), spacing);
        tickAngle += spacing;
    }
}

bool KnobCore::litTicks(quint64& mask) const
{
    // step 64 would need 65 bits. Returns false and leaves mask untouched; step 63 fills bits 0 to
    // 63.
    if (step >= 64)
        return false;
    mask = 0;
    forEachTick([&](int i, bool lit, double) {
        if (lit)
            mask |= quint64(1) << i;
    });
    return true;
}

void KnobCore::paintPointer(QPainter& painter, const QColor& color) const
{
    switch (pointerStyle) {
    case PointerStyle_Line:
        painter.setPen(QPen(color, 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, 0), QPointF(0, 62));
        break;
    case PointerStyle_Indicator: {
        painter.setOpacity(0.8);
        painter.setPen(color);
        painter.setBrush(color);
        const QPolygonF tri(QVector<QPointF>{{-8, 0}, {8, 0}, {0, 65}});
        painter.drawConvexPolygon(tri);
        break;
    }
    case PointerStyle_IndicatorR:
        // Instead of the indicator, this kind draws a short stroke from 40 to 55, near the disc's
        // edge.
        if (kind.shortLinePointer) {
            painter.setPen(QPen(color, 10, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, 40), QPointF(0, 55));
        } else {
            painter.setOpacity(0.6);
            painter.setPen(color);
            painter.setBrush(color);
            const QPolygonF tri(QVector<QPointF>{{-8, 0}, {8, 0}, {0, 62}});
            painter.drawConvexPolygon(tri);
            painter.setPen(QPen(color, 7, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, 0), QPointF(0, 62));
        }
        break;
    case PointerStyle_Triangle: {
        painter.setPen(color);
        painter.setBrush(color);
        const QPolygonF tri(QVector<QPointF>{{-12, 40}, {12, 40}, {0, 65}});
        painter.drawConvexPolygon(tri);
        break;
    }
    default:
        break;
    }
}

void KnobCore::toDial(QPainter& painter, int width, int height) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Origin at the widget's centre, with 200 units across the shorter side, so the drawing fits a
    // radius of 100 at any widget size.
    painter.translate(width / 2, height / 2);
    const double side = qMin(width, height);
    painter.scale(side / 200.0, side / 200.0);
}

void KnobCore::paint(QPainter& painter, int width, int height) const
{
    // The disc is drawn after the ticks and before the pointer, so the pointer lies on top of it.
    paintScale(painter, width, height);
    paintDisc(painter, width, height);
    paintIndicator(painter, width, height);
}

void KnobCore::paintScale(QPainter& painter, int width, int height) const
{
    painter.save();
    toDial(painter, width, height);
    painter.rotate(startAngle);
    forEachTick([&](int, bool lit, double spacing) {
        painter.setPen(QPen(lit ? percentColor : textColor, 12, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(0, 88), QPointF(0, 100));
        painter.rotate(spacing);
    });
    painter.restore();
}

void KnobCore::paintDisc(QPainter& painter, int width, int height) const
{
    // Its outer edge is at 79 of the scale's 100, the ticks start at 88.
    painter.save();
    toDial(painter, width, height);
    painter.setPen(QPen(borderColor, 8));
    painter.setBrush(bgColor);
    painter.drawEllipse(QRectF(-75, -75, 150, 150));
    painter.restore();
}

void KnobCore::paintIndicator(QPainter& painter, int width, int height) const
{
    painter.save();
    toDial(painter, width, height);

    const double span = 360 - startAngle - endAngle;
    const double valueAngle = span * (value - minValue) / (maxValue - minValue);

    painter.save();
    painter.rotate(startAngle);
    painter.rotate(valueAngle);
    const double centre = minValue + (maxValue - minValue) * 0.5;
    // At exact centre a two-sided knob draws its pointer in the border colour, matching its
    // all-dark scale.
    const QColor pointer = (doublePercent && value == centre) ? borderColor : percentColor;
    paintPointer(painter, pointer);
    painter.restore();

    if (showValue) {
        // gFont is switched to 50 px only long enough to copy it, then restored, so others sharing
        // gFont keep its size.
        gFont.save();
        gFont.setPixelSize(50);
        painter.setFont(gFont.font());
        gFont.restore();
        painter.setPen(Qt::white);
        // value holds whole positions, so precision only adds zeros: 3 with precision 1 shows
        // "3.0".
        painter.drawText(QRectF(-100, -100, 200, 200), Qt::AlignCenter,
                         QString::number(double(value), 'f', precision));
    }
    painter.restore();
}
