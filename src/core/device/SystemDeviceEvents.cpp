/*
 * Builds the device-event source. An installed replacement factory wins; otherwise a udev monitor
 * is used when it opens, else the clock source.
 */
#include "core/device/SystemDeviceEvents.h"

#include "core/device/TimedDeviceEvents.h"
#include "core/device/UdevDeviceEvents.h"

namespace {

DeviceEventsFactory& replacement()
{
    static DeviceEventsFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<DeviceEventSource> makeSystemDeviceEvents()
{
    // The static std::function is empty until a factory is set, so this test falls through to the
    // system sources.
    if (replacement())
        return replacement()();
    auto udev = std::make_unique<UdevDeviceEvents>();
    if (udev->open())
        return udev;
    return std::make_unique<TimedDeviceEvents>();
}

void setSystemDeviceEventsFactory(DeviceEventsFactory factory)
{
    replacement() = std::move(factory);
}
