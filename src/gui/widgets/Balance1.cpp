/*
 * Gives KnobWidget the gain knob's settings and keeps core.knobDisabled in step with the enabled
 * state. The event filter reads that flag for wheel events.
 */
#include "gui/widgets/Balance1.h"

#include <QEvent>

namespace {
const KnobKind kBalance1Kind{0, true, 1.0, "balancel1wheel_value", "balancel1", true};
}

Balance1::Balance1(QWidget* parent) : KnobWidget(kBalance1Kind, parent) {}

Balance1::~Balance1() = default;

void Balance1::setDisabled(bool disable)
{
    // QWidget's setters are not virtual, so a call through a QWidget pointer skips these and
    // leaves knobDisabled unchanged.
    QWidget::setDisabled(disable);
    core.knobDisabled = disable;
}

void Balance1::setEnabled(bool enable)
{
    QWidget::setEnabled(enable);
    core.knobDisabled = !enable;
}

void Balance1::Line_setValue(int value)
{
    setSilently(value);
}

bool Balance1::eventFilter(QObject* watched, QEvent* event)
{
    // Neither handled nor accepted: the wheel goes on to the parent.
    if (watched == this && event->type() == QEvent::Wheel && core.knobDisabled)
        return true;
    return KnobWidget::eventFilter(watched, event);
}
