/*
 * A zero or negative interval falls back to DefaultIntervalMs (50), which recheckIntervalMs then
 * reports.
 */
#include "core/device/TimedDeviceEvents.h"

TimedDeviceEvents::TimedDeviceEvents(int interval, QObject* parent)
    : DeviceEventSource(parent), intervalMs(interval > 0 ? interval : DefaultIntervalMs)
{}

int TimedDeviceEvents::recheckIntervalMs() const
{
    return intervalMs;
}
