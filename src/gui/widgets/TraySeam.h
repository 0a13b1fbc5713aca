#pragma once

#include <functional>

// Whether a system tray can show the program's icon. A test installs a hook
// that answers in place of the desktop; without a hook the desktop is asked.
namespace TraySeam {

bool isAvailable();

using AvailabilityHook = std::function<bool()>;
// An empty function removes the hook; returns the hook it replaced.
AvailabilityHook setAvailabilityHook(AvailabilityHook hook);

} // namespace TraySeam
