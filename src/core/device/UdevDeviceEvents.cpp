/*
 * Watches hidraw add and remove events through a udev netlink monitor. A QSocketNotifier on the
 * monitor's descriptor triggers readEvents, which emits changed() once per burst. The context,
 * monitor and notifier are created together in open() and released together in closeMonitor(), so
 * either all three are held or none.
 */
#include "core/device/UdevDeviceEvents.h"

#include <QDebug>
#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

UdevDeviceEvents::UdevDeviceEvents(QObject* parent) : DeviceEventSource(parent) {}

UdevDeviceEvents::~UdevDeviceEvents()
{
    closeMonitor();
}

QString UdevDeviceEvents::defaultControlPath()
{
    return QStringLiteral("/run/udev/control");
}

bool UdevDeviceEvents::open(const QString& controlPath)
{
    // Releasing first lets open() be called again without leaking the previous monitor.
    closeMonitor();
    // A netlink monitor can be made without udevd, but then hears nothing.
    if (!QFileInfo::exists(controlPath))
        return false;
    context = udev_new();
    if (!context)
        return false;
    monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        qWarning() << "no udev monitor for hidraw devices; looking for the device on a clock";
        closeMonitor();
        return false;
    }
    const int fd = udev_monitor_get_fd(monitor);
    if (fd < 0) {
        closeMonitor();
        return false;
    }
    // The notifier is parented to this object, but closeMonitor deletes it explicitly so that it
    // stops before the descriptor's monitor is unreferenced.
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &UdevDeviceEvents::readEvents);
    return true;
}

bool UdevDeviceEvents::isOpen() const
{
    return monitor != nullptr;
}

int UdevDeviceEvents::recheckIntervalMs() const
{
    return 0;
}

void UdevDeviceEvents::readEvents()
{
    // Several nodes may change at once (a device has one per interface):
    // one announcement for all that are queued.
    bool any = false;
    // This drains the queue, dropping each device reference at once; only the fact that something
    // changed is kept.
    while (udev_device* device = udev_monitor_receive_device(monitor)) {
        udev_device_unref(device);
        any = true;
    }
    if (any)
        emit changed();
}

void UdevDeviceEvents::closeMonitor()
{
    // The notifier goes before the monitor, and the monitor before the context it was made from.
    delete notifier;
    notifier = nullptr;
    if (monitor)
        udev_monitor_unref(monitor);
    monitor = nullptr;
    if (context)
        udev_unref(context);
    context = nullptr;
}
