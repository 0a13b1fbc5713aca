#pragma once

// The chooser of the three-slot models: one of the three user slots takes
// the current bands, and the device is told to keep what it plays there.
class UserSlotCopy
{
public:
    static constexpr int Slots = 3;

    // User slot `slot` (0..2) gets fresh records holding the values of the
    // current band tables and keeps its name. While connected the device
    // gets the import command for the slot, then the L/R mask with the
    // slot's bit following the channel mode. The selection does not move:
    // the tables stay bound to the selected configuration's records, which
    // are the new ones when the selected configuration is that slot. False,
    // and nothing done, for a slot outside 0..2.
    static bool copyCurrentInto(int slot);
};
