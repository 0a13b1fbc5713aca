/*
 * Keeps one optional snapshot of both sides' band records per device slot, and compares snapshots
 * with the live device stores deviceConfigs and deviceConfigs_R. SlotSides copies records out of
 * and back into an EqConfig's band pointers by value. The StoredSlots functions take snapshots,
 * compare them with the stores and shift them down when a slot is deleted.
 */
#include "core/model/StoredSlots.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"

#include <optional>

namespace {

// An empty entry means the slot's contents are unknown, which is not the same as a snapshot of
// default records.
std::array<std::optional<SlotSides>, DeviceConfigCapacity> stored;

bool inRange(int slot)
{
    return slot >= 0 && slot < DeviceConfigCapacity;
}

void copyOut(const EqConfig& config, std::array<BandRecord, BandTableSize>& to)
{
    for (int k = 0; k < BandTableSize; ++k)
        to[size_t(k)] = config.bands[size_t(k)] ? *config.bands[size_t(k)] : DefaultBandRecord;
}

void copyIn(const std::array<BandRecord, BandTableSize>& from, EqConfig& config)
{
    for (int k = 0; k < BandTableSize; ++k) {
        // Missing band pointers are skipped: the snapshot's entry for them is dropped, not
        // allocated.
        if (BandRecord* record = config.bands[size_t(k)])
            *record = from[size_t(k)];
    }
}

} // namespace

SlotSides SlotSides::of(const EqConfig& left, const EqConfig& right)
{
    SlotSides sides;
    copyOut(left, sides.left);
    copyOut(right, sides.right);
    return sides;
}

void SlotSides::copyInto(EqConfig& leftConfig, EqConfig& rightConfig) const
{
    copyIn(left, leftConfig);
    copyIn(right, rightConfig);
}

bool SlotSides::operator==(const SlotSides& other) const
{
    return left == other.left && right == other.right;
}

namespace StoredSlots {

void remember(int slot, const SlotSides& sides)
{
    if (inRange(slot))
        stored[size_t(slot)] = sides;
}

SlotSides ofStores(int slot)
{
    // A one-channel device keeps one side: the right records are not its.
    if (!DeviceState::twoChannelDevice())
        return SlotSides::of(*deviceConfigs[slot], *deviceConfigs[slot]);
    return SlotSides::of(*deviceConfigs[slot], *deviceConfigs_R[slot]);
}

void rememberStores(int slot)
{
    // Both store pointers must exist, even on a one-channel device, where ofStores then reads only
    // the left one.
    if (inRange(slot) && deviceConfigs[slot] && deviceConfigs_R[slot])
        remember(slot, ofStores(slot));
}

bool known(int slot)
{
    return inRange(slot) && stored[size_t(slot)].has_value();
}

bool sidesOf(int slot, SlotSides* sides)
{
    if (!known(slot))
        return false;
    *sides = *stored[size_t(slot)];
    return true;
}

bool storesUnchanged(int slot)
{
    // An unknown slot or a missing store counts as changed (false).
    return known(slot) && deviceConfigs[slot] && deviceConfigs_R[slot] &&
           ofStores(slot) == *stored[size_t(slot)];
}

void removeSlot(int slot)
{
    if (!inRange(slot))
        return;
    // Deleting slot 2 moves entry 3 to 2, entry 4 to 3 and so on; nothing moves into the last
    // entry, so it is emptied below.
    for (int i = slot; i + 1 < DeviceConfigCapacity; ++i)
        stored[size_t(i)] = stored[size_t(i + 1)];
    stored[DeviceConfigCapacity - 1].reset();
}

void forget(int slot)
{
    if (inRange(slot))
        stored[size_t(slot)].reset();
}

void forgetAll()
{
    for (auto& sides : stored)
        sides.reset();
}

} // namespace StoredSlots
