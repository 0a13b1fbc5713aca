#pragma once

#include "EmulatedDevice.h"

#include <QtTest>

// Waits until every report the emulated device has queued so far has been
// handled: an echo sent behind them comes back only after they went through
// the program's frame handler.
inline bool emulatorSettled()
{
    static quint32 marker = 0x5A000000;
    kvemu::EmulatedDevice& emu = kvemu::EmulatedDevice::instance();
    const quint32 data = ++marker;
    if (!QTest::qWaitFor([&emu] { return emu.pendingReports() == 0; }, 5000))
        return false;
    emu.sendEcho(data);
    return QTest::qWaitFor(
        [&emu, data] {
            for (const auto& f : emu.writtenFrames()) {
                if (f.cmd == 0x1104 && f.data == data)
                    return true;
            }
            return false;
        },
        5000);
}
