#pragma once

#include "core/device/BandRegisterRun.h"
#include "core/model/BandTables.h"

// The whole equalizer in one bracketed batch: the preamp and bands 1..11 of
// the active table between Sa_eq_batch 1 and 0. The main window's whole
// upload holds sends, refills the band widgets (whose slots then send
// nothing) and calls releaseAndUpload with the channels it chose at its start.
class EqUpload
{
public:
    enum class Registers
    {
        ByStatus, // a band or preamp that is not on sends only its status
        All,      // the clear-all push: every register of the side, whatever the status
    };

    // The device runs a two-channel equalizer that is switched on.
    static bool twoChannelEqOn();

    // The frames of one upload, brackets included. In "L+R" both channels carry
    // the left table; on one side the other channel follows from the other
    // table only while `otherChannel` holds, and then by its status alone.
    static RegisterRun frames(EditChannels channels, const BandTable& left, const BandTable& right,
                              bool otherChannel, Registers registers);

    // While a device is connected, sends are held off (sendEnabled 0).
    static void holdSends();
    // The gate: with a device connected sending is allowed again and the
    // upload goes out; without one it goes out only if sending is allowed
    // anyway. A device configuration of a two-channel device is not uploaded
    // before the device has reported its L/R mask. Returns the number of frames written. In "L+R" the
    // duration is written to standard output and the debug log.
    static int releaseAndUpload(EditChannels channels, Registers registers);
};
