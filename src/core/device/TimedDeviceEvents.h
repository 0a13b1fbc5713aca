#pragma once

#include "core/device/DeviceEventSource.h"

// Where nothing announces plug-ins: the polling thread looks every few
// 10 ms periods.
class TimedDeviceEvents : public DeviceEventSource
{
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 50;

    explicit TimedDeviceEvents(int intervalMs = DefaultIntervalMs, QObject* parent = nullptr);

    int recheckIntervalMs() const override;

private:
    int intervalMs;
};
