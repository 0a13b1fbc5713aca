#pragma once

// Test fixture: the emulated device attached and ready, and the frames the
// program wrote to it read back as "cmd:data" tokens ("9103:-6 9101:1").

#include "EmulatedDevice.h"
#include "core/device/kv_hid_new.h"
#include "core/model/DeviceState.h"

#include <QString>
#include <QStringList>

#include <hidapi.h>

namespace EmulatedLink {

inline kvemu::EmulatedDevice& device()
{
    return kvemu::EmulatedDevice::instance();
}

// Opens the device as the polling thread would and marks it ready.
inline bool connectReady()
{
    device().reset();
    device().plug();
    hid_device* handle = hid_open(0x2B47, 0x7C51, nullptr);
    if (!handle)
        return false;
    currentHidDevice = handle;
    deviceConnected = 1;
    sendEnabled = 1;
    device().clearWritten();
    return true;
}

inline void disconnect()
{
    sendEnabled = 0;
    deviceConnected = 0;
    if (hid_device* handle = currentHidDevice.exchange(nullptr))
        hid_close(handle);
    device().reset();
}

inline QString token(quint32 cmd, qint32 data)
{
    return QString::number(cmd, 16).toUpper() + QLatin1Char(':') + QString::number(data);
}

// Every frame written since the last clear, as tokens; a frame that is not a
// single-register host frame (total 1, current 1, protocol 0x20) shows as "bad".
inline QString writtenFrames()
{
    QStringList tokens;
    for (const kvemu::WrittenReport& report : device().written()) {
        const kvemu::Frame& f = report.frame;
        const bool single = report.valid && f.total == 1 && f.current == 1 && f.protocol == 0x20;
        tokens << (single ? token(f.cmd, f.sdata()) : QStringLiteral("bad"));
    }
    device().clearWritten();
    return tokens.join(QLatin1Char(' '));
}

// Normalises an expected list: hexadecimal data ("9C01:0x01E35BD5") becomes decimal.
inline QString frames(const QString& expected)
{
    QStringList tokens;
    for (const QString& item : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        tokens << token(parts.value(0).toUInt(nullptr, 16), qint32(parts.value(1).toLongLong(nullptr, 0)));
    }
    return tokens.join(QLatin1Char(' '));
}

} // namespace EmulatedLink
