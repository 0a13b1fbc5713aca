/*
 * Forwards the knob's slots and mouse and wheel input to KnobCore, and turns each KnobStep it gets
 * back into a valueChanged emission and a repaint. Setters that only store a field repaint just
 * when KnobCore::assign reports a change. Painting takes one of two paths. Without an opaque
 * background, KnobCore paints everything. With one, the background, disc and sometimes the scale
 * come from a picture in QPixmapCache, keyed by everything they depend on, and only the pointer
 * and value are drawn afresh.
 */
#include "gui/widgets/KnobWidget.h"

#include "gui/widgets/AppFont.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <cstring>

KnobWidget::KnobWidget(const KnobKind& kind, QWidget* parent) : QWidget(parent), core(kind)
{
    // The pixel size is set between save and restore, so gFont's own state is back as it was once
    // the widget has its font.
    gFont.save();
    gFont.setPixelSize(20);
    setFont(gFont.font());
    gFont.restore();
    // The widget filters its own events, so wheel and context-menu events reach eventFilter before
    // QWidget handles them.
    installEventFilter(this);
}

KnobWidget::~KnobWidget() = default;

void KnobWidget::apply(const KnobStep& step)
{
    // The signal goes out before the repaint is queued, with the value KnobCore computed; whether
    // it fires at all is KnobCore's choice.
    if (step.emitted)
        emit valueChanged(step.signalValue);
    if (step.repaint)
        update();
}

void KnobWidget::changed(bool repaint)
{
    if (repaint)
        update();
}

void KnobWidget::setMouse_Disabled(bool enable)
{
    core.mouseEnabled = enable;
}
void KnobWidget::setPressedSpeedValue(double speed)
{
    core.pressedSpeed = speed;
}
void KnobWidget::setRange(double minValue, double maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
// The ints become doubles here, so both overloads share one range rule.
void KnobWidget::setRange(int minValue, int maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void KnobWidget::setMinValue(double minValue)
{
    apply(core.setMinValue(minValue));
}
void KnobWidget::setMaxValue(double maxValue)
{
    apply(core.setMaxValue(maxValue));
}
void KnobWidget::setDefault_value(int value)
{
    core.defaultValue = value;
}
void KnobWidget::setValue(double value)
{
    apply(core.setValue(value));
}
void KnobWidget::setValue(int value)
{
    apply(core.setValue(value));
}
void KnobWidget::setSilently(int value)
{
    apply(core.setSilently(value));
}
void KnobWidget::setPrecision(int precision)
{
    changed(core.setPrecision(precision));
}
void KnobWidget::setStep(int step)
{
    changed(KnobCore::assign(core.step, step));
}
void KnobWidget::setStartAngle(int startAngle)
{
    changed(KnobCore::assign(core.startAngle, startAngle));
}
void KnobWidget::setEndAngle(int endAngle)
{
    changed(KnobCore::assign(core.endAngle, endAngle));
}
void KnobWidget::setBorderColor(const QColor& c)
{
    changed(KnobCore::assign(core.borderColor, c));
}
void KnobWidget::setBgColor(const QColor& c)
{
    changed(KnobCore::assign(core.bgColor, c));
}
void KnobWidget::setTextColor(const QColor& c)
{
    changed(KnobCore::assign(core.textColor, c));
}
void KnobWidget::setPercentColor(const QColor& c)
{
    changed(KnobCore::assign(core.percentColor, c));
}
void KnobWidget::setDoublePercent(bool on)
{
    changed(KnobCore::assign(core.doublePercent, on));
}
void KnobWidget::setShowValue(bool on)
{
    changed(KnobCore::assign(core.showValue, on));
}
void KnobWidget::setPointerStyle(PointerStyle style)
{
    changed(KnobCore::assign(core.pointerStyle, int(style)));
}

bool KnobWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Wheel) {
            // The event is accepted and true is returned, so a wheel turn over the knob never also
            // scrolls a parent such as a scroll area.
            wheelEvent(static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            qDebug() << "滚轮鼠标右击";
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QSize KnobWidget::sizeHint() const
{
    return QSize(200, 200);
}
QSize KnobWidget::minimumSizeHint() const
{
    return QSize(50, 50);
}

void KnobWidget::mousePressEvent(QMouseEvent* event)
{
    core.press();
    event->accept();
}

void KnobWidget::mouseReleaseEvent(QMouseEvent*)
{
    core.release();
}

void KnobWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    apply(core.doubleClick());
}

void KnobWidget::mouseMoveEvent(QMouseEvent* event)
{
    // QRect::center rounds down: at height 200 the centre row is 99, so a pointer at y 50 gives dy
    // -49.
    apply(core.drag(event->pos().y() - rect().center().y()));
}

void KnobWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint a = event->angleDelta();
    // The larger axis wins: an angleDelta of (30, -120) sends -120. A tie sends y.
    apply(core.wheel(qAbs(a.x()) > qAbs(a.y()) ? a.x() : a.y()));
}

void KnobWidget::setOpaqueBackground(const QColor& colour)
{
    opaqueBackground = colour;
    // Only a valid, fully opaque colour makes the widget opaque; any other colour sends paintEvent
    // back to full painting by KnobCore.
    setAttribute(Qt::WA_OpaquePaintEvent, colour.isValid() && colour.alpha() == 255);
}

namespace {

quint64 bitsOf(qreal value)
{
    quint64 bits = 0;
    // The exact bits of the double go into the key, so two scales or offsets that differ in any
    // fraction never share a picture.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

quint64 pair(int high, int low)
{
    // The cast to quint32 stops a negative low half from sign-extending over the high half:
    // pair(200, 100) is 0x000000C800000064.
    return (quint64(quint32(high)) << 32) | quint32(low);
}

template <std::size_t N> QString pictureName(const std::array<quint64, N>& key)
{
    static const char digits[] = "0123456789abcdef";
    QString name = QStringLiteral("KnobWidget/face/");
    name.reserve(name.size() + int(N) * 16);
    for (quint64 v : key) {
        // Each key word becomes 16 hex digits, highest nibble first, so the 13 words give 208
        // digits after the prefix.
        for (int shift = 60; shift >= 0; shift -= 4)
            name += QLatin1Char(digits[(v >> shift) & 15]);
    }
    return name;
}

} // namespace

bool KnobWidget::paintKeptFace(QPainter& painter)
{
    // The picture is made with the painter's own transform to the device
    // (the screen scale and the knob's place in the window, fractions of a
    // device pixel included) and copied back at whole device pixels.
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    // Only a pure translate or scale with equal x and y factors can be copied pixel for pixel;
    // rotation, shear or uneven scaling fall back to direct painting.
    if (device.type() > QTransform::TxScale || scale != device.m22() || scale <= 0)
        return false;
    const QRectF exact = device.mapRect(QRectF(rect()));
    const QRect area = exact.toAlignedRect();
    // On whole device pixels the scale is kept with the disc: the picture
    // holds the very pixels drawn directly. At a fraction of a pixel a tick
    // at the knob's edge can come out a shade apart there, so the ticks are
    // drawn afresh after a kept disc, clear of them from discClearOfScale
    // device pixels on.
    quint64 lit = 0;
    // The scale is kept only when the knob lands on whole device pixels and every tick's colour
    // fits in the mask.
    const bool withScale = QRectF(area) == exact && core.litTicks(lit);
    // Without a kept scale, a knob under 40 device pixels would have disc pixels over the scale.
    // For example, 30 px at scale 1.25 is 37.5, so it is painted directly.
    if (!withScale && qMin(width(), height()) * scale < KnobCore::discClearOfScale)
        return false;
    // The sub-pixel offset is part of the key, because the picture was drawn at that fraction.
    const qreal fractionX = device.dx() - std::floor(device.dx());
    const qreal fractionY = device.dy() - std::floor(device.dy());
    // The fields used only by the scale are zeroed when it is not kept, so knobs that differ only
    // there share one picture.
    const std::array<quint64, 13> key{quint64(opaqueBackground.rgba64()),
                                      quint64(core.borderColor.rgba64()),
                                      quint64(core.bgColor.rgba64()),
                                      pair(width(), height()),
                                      bitsOf(scale),
                                      bitsOf(fractionX),
                                      bitsOf(fractionY),
                                      quint64(withScale),
                                      withScale ? quint64(core.textColor.rgba64()) : 0,
                                      withScale ? quint64(core.percentColor.rgba64()) : 0,
                                      withScale ? pair(core.startAngle, core.endAngle) : 0,
                                      withScale ? quint64(quint32(core.step)) : 0,
                                      lit};
    const QString name = pictureName(key);
    QPixmap picture;
    if (!QPixmapCache::find(name, &picture)) {
        picture = QPixmap(area.size());
        picture.fill(Qt::transparent);
        QPainter face(&picture);
        // The device transform is followed by a shift that puts the area's top-left at the
        // picture's origin.
        face.setTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
        face.fillRect(rect(), opaqueBackground);
        if (withScale)
            core.paintScale(face, width(), height());
        core.paintDisc(face, width(), height());
        face.end();
        QPixmapCache::insert(name, picture);
    }
    painter.save();
    // The resulting device transform is a pure translation to the area's top-left, so the picture
    // lands one to one on device pixels.
    painter.setWorldTransform(QTransform::fromTranslate(area.x(), area.y()) *
                              (painter.worldTransform().inverted() * device).inverted());
    painter.drawPixmap(QPointF(0, 0), picture);
    painter.restore();
    if (!withScale)
        core.paintScale(painter, width(), height());
    return true;
}

void KnobWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without an opaque background, KnobCore paints every layer directly.
    if (!testAttribute(Qt::WA_OpaquePaintEvent)) {
        core.paint(painter, width(), height());
        return;
    }
    if (!paintKeptFace(painter)) {
        // The fallback draws the same layers in the same order as the picture: background, scale,
        // disc.
        painter.fillRect(rect(), opaqueBackground);
        core.paintScale(painter, width(), height());
        core.paintDisc(painter, width(), height());
    }
    // The pointer and value are never kept; they are drawn on every paint.
    core.paintIndicator(painter, width(), height());
}
