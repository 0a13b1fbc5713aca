/*
 * Wraps a KnobCore in a QWidget: setters and input handlers forward to the core, and the KnobStep
 * it returns is turned by apply() into a valueChanged signal, a repaint, or both. Look-only
 * setters go through KnobCore::assign and changed(), repainting when it returns true. The widget
 * filters its own events so each wheel turn is handled once and context-menu requests end here.
 * Painting is left wholly to the core.
 */
#include "Balance.h"

#include "AppFont.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// These kind values, passed to the core, are what set this knob apart from Balance2, along with
// its silent setter being named Q_setValue.
const KnobKind kBalanceKind{22, false, 3.0, "balance wheel_value = ", "balance currentValue = ", false};
}

Balance::Balance(QWidget* parent) : QWidget(parent), core(kBalanceKind)
{
    // The 20 px size is applied between gFont.save() and gFont.restore(), so only this widget
    // keeps it.
    gFont.save();
    gFont.setPixelSize(20);
    setFont(gFont.font());
    gFont.restore();
    // Filtering its own events lets the widget catch wheel and context-menu events before normal
    // dispatch.
    installEventFilter(this);
}

Balance::~Balance() = default;

// The signal goes out before the repaint is scheduled, so listeners run first; update() only
// queues a paint.
void Balance::apply(const KnobStep& step)
{
    if (step.emitted)
        emit valueChanged(step.signalValue);
    if (step.repaint)
        update();
}

// For setters that report only whether something changed; no signal is sent.
void Balance::changed(bool repaint)
{
    if (repaint)
        update();
}

// The argument is stored unchanged in core.mouseEnabled.
void Balance::setMouse_Disabled(bool enable)
{
    core.mouseEnabled = enable;
}
void Balance::setPressedSpeedValue(double speed)
{
    core.pressedSpeed = speed;
}
void Balance::setRange(double minValue, double maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void Balance::setRange(int minValue, int maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void Balance::setMinValue(double minValue)
{
    apply(core.setMinValue(minValue));
}
void Balance::setMaxValue(double maxValue)
{
    apply(core.setMaxValue(maxValue));
}
// Stored directly, with no repaint and no signal.
void Balance::setDefault_value(int value)
{
    core.defaultValue = value;
}
void Balance::setValue(double value)
{
    apply(core.setValue(value));
}
void Balance::setValue(int value)
{
    apply(core.setValue(value));
}
// Goes through the core's setSilently rather than setValue; the step it returns still decides
// signal and repaint.
void Balance::Q_setValue(int value)
{
    apply(core.setSilently(value));
}
void Balance::setPrecision(int precision)
{
    changed(core.setPrecision(precision));
}
void Balance::setStep(int step)
{
    changed(KnobCore::assign(core.step, step));
}
void Balance::setStartAngle(int startAngle)
{
    changed(KnobCore::assign(core.startAngle, startAngle));
}
void Balance::setEndAngle(int endAngle)
{
    changed(KnobCore::assign(core.endAngle, endAngle));
}
void Balance::setBorderColor(const QColor& c)
{
    changed(KnobCore::assign(core.borderColor, c));
}
void Balance::setBgColor(const QColor& c)
{
    changed(KnobCore::assign(core.bgColor, c));
}
void Balance::setTextColor(const QColor& c)
{
    changed(KnobCore::assign(core.textColor, c));
}
void Balance::setPercentColor(const QColor& c)
{
    changed(KnobCore::assign(core.percentColor, c));
}
void Balance::setDoublePercent(bool on)
{
    changed(KnobCore::assign(core.doublePercent, on));
}
void Balance::setShowValue(bool on)
{
    changed(KnobCore::assign(core.showValue, on));
}
void Balance::setPointerStyle(PointerStyle style)
{
    changed(KnobCore::assign(core.pointerStyle, int(style)));
}

bool Balance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        // wheelEvent is called here and true returned, so it runs once and the event does not go
        // on to the parent.
        if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
        // The request is accepted and dropped, so no menu opens here or in a parent.
        if (event->type() == QEvent::ContextMenu) {
            qDebug() << "滚轮鼠标右击";
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QSize Balance::sizeHint() const
{
    // Prefers 200x200 and goes no smaller than 50x50.
    return QSize(200, 200);
}
QSize Balance::minimumSizeHint() const
{
    return QSize(50, 50);
}

void Balance::mousePressEvent(QMouseEvent* event)
{
    core.press();
    // Accepting keeps the press from passing on to the parent widget.
    event->accept();
}

void Balance::mouseReleaseEvent(QMouseEvent*)
{
    core.release();
}

void Balance::mouseDoubleClickEvent(QMouseEvent*)
{
    apply(core.doubleClick());
}

void Balance::mouseMoveEvent(QMouseEvent* event)
{
    // The drag is the pointer's height against the centre: in a 200 px high widget the centre y is
    // 99, so y 40 gives -59.
    apply(core.drag(event->pos().y() - rect().center().y()));
}

void Balance::wheelEvent(QWheelEvent* event)
{
    const QPoint a = event->angleDelta();
    // The larger of the two wheel deltas is used with its sign: (0, -120) gives -120, (120, 30)
    // gives 120, and a tie takes y.
    apply(core.wheel(qAbs(a.x()) > qAbs(a.y()) ? a.x() : a.y()));
}

void Balance::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // All drawing is done by the core at the widget's current size.
    core.paint(painter, width(), height());
}
