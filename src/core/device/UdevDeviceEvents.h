#pragma once

#include "core/device/DeviceEventSource.h"

#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// udev's announcements of hidraw nodes coming and going, read on the thread
// that owns this object when its socket turns readable. Usable only where
// udev runs: in a container without udevd the monitor would stay silent.
class UdevDeviceEvents : public DeviceEventSource
{
    Q_OBJECT
public:
    explicit UdevDeviceEvents(QObject* parent = nullptr);
    ~UdevDeviceEvents() override;

    // Where udevd keeps its control socket while it runs.
    static QString defaultControlPath();

    // Starts listening; false (and nothing held) when udevd does not run
    // (no control socket at controlPath) or the monitor cannot be made.
    bool open(const QString& controlPath = defaultControlPath());
    bool isOpen() const;

    int recheckIntervalMs() const override;

private:
    void readEvents();
    void closeMonitor();

    struct udev* context = nullptr;
    struct udev_monitor* monitor = nullptr;
    QSocketNotifier* notifier = nullptr;
};
