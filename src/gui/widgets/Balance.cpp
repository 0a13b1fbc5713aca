/*
 * Gives KnobWidget the Q knob's settings; Q_setValue passes straight to setSilently.
 */
#include "gui/widgets/Balance.h"

namespace {
const KnobKind kBalanceKind{22, false, 3.0, "balance wheel_value = ", "balance currentValue = ", false};
}

Balance::Balance(QWidget* parent) : KnobWidget(kBalanceKind, parent) {}

Balance::~Balance() = default;

void Balance::Q_setValue(int value)
{
    setSilently(value);
}
