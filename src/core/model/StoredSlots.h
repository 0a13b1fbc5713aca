#pragma once

#include "core/model/EqConfig.h"

#include <array>

// Both sides of a configuration by value: entry 0 the preamp, 1..11 the bands.
struct SlotSides
{
    std::array<BandRecord, BandTableSize> left{};
    std::array<BandRecord, BandTableSize> right{};

    static SlotSides of(const EqConfig& left, const EqConfig& right);
    void copyInto(EqConfig& left, EqConfig& right) const;
    bool operator==(const SlotSides& other) const;
    bool operator!=(const SlotSides& other) const { return !(*this == other); }
};

// What each device slot stores, as last read from the device or last saved to
// it. A save of values the slot already stores is not sent (a flash write for
// nothing), and edits kept across an unplug go back only to a slot that still
// stores what it stored when they were kept. Forgotten when the device goes.
// GUI thread only.
namespace StoredSlots {

void remember(int slot, const SlotSides& sides);
// The slot's records in the device stores as the device keeps them (a
// one-channel device: the left side twice).
SlotSides ofStores(int slot);
// The slot's records in the device stores, as they are now.
void rememberStores(int slot);
bool known(int slot);
// What the slot stores; false when that is not known.
bool sidesOf(int slot, SlotSides* sides);
// The records of the device stores for `slot` equal what the slot stores.
bool storesUnchanged(int slot);
// Slot `slot` was deleted: the slots behind it move down one.
void removeSlot(int slot);
void forget(int slot);
void forgetAll();

} // namespace StoredSlots
