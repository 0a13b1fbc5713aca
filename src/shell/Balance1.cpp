/*
 * The gain and preamp knob: a QWidget that forwards setters and mouse, wheel and paint events to a
 * KnobCore, turning each KnobStep returned into a valueChanged signal and a repaint through
 * apply(). Look-only setters repaint through changed() when KnobCore::assign returns true. Unlike
 * Balance and Balance2, it mirrors the widget's enabled state into core.knobDisabled and leaves
 * the knob alone on wheel turns while disabled. It filters its own events so wheel turns are
 * handled once and context-menu requests stop here.
 */
#include "Balance1.h"

#include "AppFont.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// These kind values, passed to the core, are what set this knob apart from the other two.
const KnobKind kBalance1Kind{0, true, 1.0, "balancel1wheel_value", "balancel1", true};
}

Balance1::Balance1(QWidget* parent) : QWidget(parent), core(kBalance1Kind)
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

Balance1::~Balance1() = default;

void Balance1::setDisabled(bool disable)
{
    // The QWidget state and core.knobDisabled are set together so the wheel filter sees the same
    // state the widget has.
    QWidget::setDisabled(disable);
    core.knobDisabled = disable;
}

void Balance1::setEnabled(bool enable)
{
    QWidget::setEnabled(enable);
    core.knobDisabled = !enable;
}

void Balance1::apply(const KnobStep& step)
{
    // The signal goes out before the repaint is scheduled; update() only queues a paint.
    if (step.emitted)
        emit valueChanged(step.signalValue);
    if (step.repaint)
        update();
}

// For setters that report only whether something changed; no signal is sent.
void Balance1::changed(bool repaint)
{
    if (repaint)
        update();
}

void Balance1::setMouse_Disabled(bool enable)
{
    // The argument is stored unchanged in core.mouseEnabled.
    core.mouseEnabled = enable;
}
void Balance1::setPressedSpeedValue(double speed)
{
    core.pressedSpeed = speed;
}
void Balance1::setRange(double minValue, double maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void Balance1::setRange(int minValue, int maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void Balance1::setMinValue(double minValue)
{
    apply(core.setMinValue(minValue));
}
void Balance1::setMaxValue(double maxValue)
{
    apply(core.setMaxValue(maxValue));
}
void Balance1::setDefault_value(int value)
{
    // Stored directly, with no repaint and no signal.
    core.defaultValue = value;
}
void Balance1::setValue(double value)
{
    apply(core.setValue(value));
}
void Balance1::setValue(int value)
{
    apply(core.setValue(value));
}
void Balance1::Line_setValue(int value)
{
    // Goes through the core's setSilently rather than setValue; the step it returns still decides
    // signal and repaint.
    apply(core.setSilently(value));
}
void Balance1::setPrecision(int precision)
{
    changed(core.setPrecision(precision));
}
void Balance1::setStep(int step)
{
    changed(KnobCore::assign(core.step, step));
}
void Balance1::setStartAngle(int startAngle)
{
    changed(KnobCore::assign(core.startAngle, startAngle));
}
void Balance1::setEndAngle(int endAngle)
{
    changed(KnobCore::assign(core.endAngle, endAngle));
}
void Balance1::setBorderColor(const QColor& c)
{
    changed(KnobCore::assign(core.borderColor, c));
}
void Balance1::setBgColor(const QColor& c)
{
    changed(KnobCore::assign(core.bgColor, c));
}
void Balance1::setTextColor(const QColor& c)
{
    changed(KnobCore::assign(core.textColor, c));
}
void Balance1::setPercentColor(const QColor& c)
{
    changed(KnobCore::assign(core.percentColor, c));
}
void Balance1::setDoublePercent(bool on)
{
    changed(KnobCore::assign(core.doublePercent, on));
}
void Balance1::setShowValue(bool on)
{
    changed(KnobCore::assign(core.showValue, on));
}
void Balance1::setPointerStyle(PointerStyle style)
{
    changed(KnobCore::assign(core.pointerStyle, int(style)));
}

bool Balance1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Wheel) {
            // While disabled the filter returns true without calling wheelEvent or accepting, so
            // the knob's value is left alone.
            if (core.knobDisabled)
                return true;
            // wheelEvent is called here and true returned, so it runs once and does not run again
            // through normal dispatch.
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

QSize Balance1::sizeHint() const
{
    // Prefers 200x200 and goes no smaller than 50x50.
    return QSize(200, 200);
}
QSize Balance1::minimumSizeHint() const
{
    return QSize(50, 50);
}

void Balance1::mousePressEvent(QMouseEvent* event)
{
    core.press();
    // Accepting keeps the press from passing on to the parent widget.
    event->accept();
}

void Balance1::mouseReleaseEvent(QMouseEvent*)
{
    core.release();
}

void Balance1::mouseDoubleClickEvent(QMouseEvent*)
{
    apply(core.doubleClick());
}

void Balance1::mouseMoveEvent(QMouseEvent* event)
{
    // The drag is the pointer's height against the centre: in a 200 px high widget the centre y is
    // 99, so y 40 gives -59.
    apply(core.drag(event->pos().y() - rect().center().y()));
}

void Balance1::wheelEvent(QWheelEvent* event)
{
    const QPoint a = event->angleDelta();
    // The larger of the two wheel deltas is used with its sign: (0, -120) gives -120, (120, 30)
    // gives 120, and a tie takes y.
    apply(core.wheel(qAbs(a.x()) > qAbs(a.y()) ? a.x() : a.y()));
}

void Balance1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // All drawing is done by the core at the widget's current size.
    core.paint(painter, width(), height());
}
