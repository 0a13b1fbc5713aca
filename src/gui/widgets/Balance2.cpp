/*
 * Gives KnobWidget the frequency knob's settings; Line_setValue forwards to setSilently.
 */
#include "gui/widgets/Balance2.h"

namespace {
const KnobKind kBalance2Kind{49, false, 1.0, nullptr, nullptr, false};
}

Balance2::Balance2(QWidget* parent) : KnobWidget(kBalance2Kind, parent) {}

Balance2::~Balance2() = default;

void Balance2::Line_setValue(int value)
{
    setSilently(value);
}
