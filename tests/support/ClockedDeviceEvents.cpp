// The emulated device comes and goes without udev hearing of it: in every
// test the program looks for devices on its clock, also where udev runs.
// Tests of announced changes hand the polling thread a source of their own.
#include "core/device/SystemDeviceEvents.h"
#include "core/device/TimedDeviceEvents.h"

namespace {

struct ClockedDeviceEvents
{
    ClockedDeviceEvents()
    {
        setSystemDeviceEventsFactory([] { return std::make_unique<TimedDeviceEvents>(); });
    }
};

const ClockedDeviceEvents clockedDeviceEvents;

} // namespace
