#pragma once

#include <QObject>

// Tells the polling thread when the system's set of HID devices may have
// changed, so it looks for the device then instead of on a clock. A source
// that cannot announce every change names how often to look anyway.
class DeviceEventSource : public QObject
{
    Q_OBJECT
public:
    explicit DeviceEventSource(QObject* parent = nullptr);
    ~DeviceEventSource() override;

    // Milliseconds from one look to the next while nothing was announced;
    // 0 when every change is announced and nothing needs a clock.
    virtual int recheckIntervalMs() const = 0;

signals:
    // A device came or went (or may have).
    void changed();
};
