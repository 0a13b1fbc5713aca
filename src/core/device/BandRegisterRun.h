#pragma once

#include "core/device/BandEditRows.h"
#include "core/device/kv_hid_new.h"
#include "core/model/BandTables.h"

#include <QVector>

// A run of one-register frames, in the order they go to the device.
using RegisterRun = QVector<kv_hid_new::CustomHidFrameInfo>;

// Builds the register frames of band and preamp edits and sends them through
// the send gate. Every frame is {register, value, total 1, current 1, 0x20}.
class BandRegisterRun
{
public:
    // One band register: band 1..11, param 1..10 (6..10 are channel 2).
    static kv_hid_new::CustomHidFrameInfo bandFrame(int band, int param, qint32 data);

    // The value a band register carries for the record: type, frequency, the
    // gain code for the device's gain unit, the Q code, the status byte.
    static qint32 registerValue(const BandRecord& record, int param);
    // The record's gain code in `unit`.
    static qint32 gainCode(const BandRecord& record, GainUnit unit);

    // The frames of `order` (channel-1 parameter numbers) for the channels
    // chosen: in "L+R" channel 1 then channel 2 with the same values. The gain
    // register carries `gainData`, the code the edit worked out in its own
    // unit. A type not in FilterTypeTable is never sent: its type frame is
    // left out of the run.
    static void appendBand(RegisterRun& run, int band, const BandRecord& record, EditChannels channels,
                           const RegisterOrder& order, qint32 gainData);
    // One channel only (1 or 2).
    static void appendBandChannel(RegisterRun& run, int band, const BandRecord& record, int channel,
                                  const RegisterOrder& order, qint32 gainData);

    // Preamp level (the record's gain as a level code) and status of one channel (1 or 2).
    static void appendPreampLevel(RegisterRun& run, int channel, const BandRecord& preamp);
    static void appendPreampStatus(RegisterRun& run, int channel, const BandRecord& preamp);

    // True while edits may be written (the gate is equality with 1).
    static bool sendAllowed();
    // Writes the run when sending is allowed; returns the number of frames written.
    static int send(const RegisterRun& run);
    // Writes the run without asking the gate (the whole upload tests it itself).
    static void write(const RegisterRun& run);
};
