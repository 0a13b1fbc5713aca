/*
 * The third knob widget: a QWidget that forwards setters and mouse, wheel and paint events to a
 * KnobCore, turning each KnobStep returned into a valueChanged signal and a repaint through
 * apply(). Look-only setters repaint through changed() when KnobCore::assign returns true. The
 * widget filters its own events so each wheel turn is handled once and context-menu requests stop
 * here. Apart from its kind values and the name Line_setValue, its code matches Balance's.
 */
#include "Balance2.h"

#include "AppFont.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// These kind values, passed to the core, are what set this knob apart from the other two.
const KnobKind kBalance2Kind{49, false, 1.0, nullptr, nullptr, false};
}

Balance2::Balance2(QWidget* parent) : QWidget(parent), core(kBalance2Kind)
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

Balance2::~Balance2() = default;

// The signal goes out before the repaint is scheduled, so listeners run first; update() only
// queues a paint.
void Balance2::apply(const KnobStep& step)
{
    if (step.emitted)
        emit valueChanged(step.signalValue);
    if (step.repaint)
        update();
}

// For setters that report only whether something changed; no signal is sent.
void Balance2::changed(bool repaint)
{
    if (repaint)
        update();
}

void Balance2::setMouse_Disabled(bool enable)
{
    // The argument is stored unchanged in core.mouseEnabled.
    core.mouseEnabled = enable;
}
void Balance2::setPressedSpeedValue(double speed)
{
    core.pressedSpeed = speed;
}
void Balance2::setRange(double minValue, double maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void Balance2::setRange(int minValue, int maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void Balance2::setMinValue(double minValue)
{
    apply(core.setMinValue(minValue));
}
void Balance2::setMaxValue(double maxValue)
{
    apply(core.setMaxValue(maxValue));
}
void Balance2::setDefault_value(int value)
{
    // Stored directly, with no repaint and no signal.
    core.defaultValue = value;
}
void Balance2::setValue(double value)
{
    apply(core.setValue(value));
}
void Balance2::setValue(int value)
{
    apply(core.setValue(value));
}
void Balance2::Line_setValue(int value)
{
    // Goes through the core's setSilently rather than setValue; the step it returns still decides
    // signal and repaint.
    apply(core.setSilently(value));
}
void Balance2::setPrecision(int precision)
{
    changed(core.setPrecision(precision));
}
void Balance2::setStep(int step)
{
    changed(KnobCore::assign(core.step, step));
}
void Balance2::setStartAngle(int startAngle)
{
    changed(KnobCore::assign(core.startAngle, startAngle));
}
void Balance2::setEndAngle(int endAngle)
{
    changed(KnobCore::assign(core.endAngle, endAngle));
}
void Balance2::setBorderColor(const QColor& c)
{
    changed(KnobCore::assign(core.borderColor, c));
}
void Balance2::setBgColor(const QColor& c)
{
    changed(KnobCore::assign(core.bgColor, c));
}
void Balance2::setTextColor(const QColor& c)
{
    changed(KnobCore::assign(core.textColor, c));
}
void Balance2::setPercentColor(const QColor& c)
{
    changed(KnobCore::assign(core.percentColor, c));
}
void Balance2::setDoublePercent(bool on)
{
    changed(KnobCore::assign(core.doublePercent, on));
}
void Balance2::setShowValue(bool on)
{
    changed(KnobCore::assign(core.showValue, on));
}
void Balance2::setPointerStyle(PointerStyle style)
{
    changed(KnobCore::assign(core.pointerStyle, int(style)));
}

bool Balance2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Wheel) {
            // wheelEvent is called here and true returned, so it runs once and the event does not
            // go on to the parent.
            wheelEvent(static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The request is accepted and dropped, so no menu opens here or in a parent.
            qDebug() << "滚轮鼠标右击";
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QSize Balance2::sizeHint() const
{
    // Prefers 200x200 and goes no smaller than 50x50.
    return QSize(200, 200);
}
QSize Balance2::minimumSizeHint() const
{
    return QSize(50, 50);
}

void Balance2::mousePressEvent(QMouseEvent* event)
{
    core.press();
    // Accepting keeps the press from passing on to the parent widget.
    event->accept();
}

void Balance2::mouseReleaseEvent(QMouseEvent*)
{
    core.release();
}

void Balance2::mouseDoubleClickEvent(QMouseEvent*)
{
    apply(core.doubleClick());
}

void Balance2::mouseMoveEvent(QMouseEvent* event)
{
    // The drag is the pointer's height against the centre: in a 200 px high widget the centre y is
    // 99, so y 40 gives -59.
    apply(core.drag(event->pos().y() - rect().center().y()));
}

void Balance2::wheelEvent(QWheelEvent* event)
{
    const QPoint a = event->angleDelta();
    // The larger of the two wheel deltas is used with its sign: (0, -120) gives -120, (120, 30)
    // gives 120, and a tie takes y.
    apply(core.wheel(qAbs(a.x()) > qAbs(a.y()) ? a.x() : a.y()));
}

void Balance2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // All drawing is done by the core at the widget's current size.
    core.paint(painter, width(), height());
}
