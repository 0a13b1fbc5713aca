#pragma once

#include <functional>
#include <memory>

class DeviceEventSource;

// The source of device events for this system: udev's announcements where
// udev runs, otherwise a clock.
std::unique_ptr<DeviceEventSource> makeSystemDeviceEvents();

// Replaces what makeSystemDeviceEvents() makes (an empty function restores it).
using DeviceEventsFactory = std::function<std::unique_ptr<DeviceEventSource>()>;
void setSystemDeviceEventsFactory(DeviceEventsFactory factory);
