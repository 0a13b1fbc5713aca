/*
 * Holds the local and device configuration stores, the selection index and the announced device
 * family as globals, together with the functions that write them. allocateOrClear allocates
 * records once and afterwards only clears them, so tables bound by bindLocalConfig or
 * bindDeviceConfig keep valid pointers. Device records that are replaced are parked in a list
 * instead of freed. The follow functions keep selectedConfigIndex on the same configuration when
 * rows or slots are removed.
 */
#include "core/model/ConfigStores.h"

#include "core/model/StoredSlots.h"

#include <QVector>

#include <algorithm>

EqConfig* localConfigs[LocalConfigCapacity] = {};
EqConfig* localConfigs_R[LocalConfigCapacity] = {};
int localConfigCount = 0;
int localConfigCount_R = 0;

EqConfig* deviceConfigs[DeviceConfigCapacity] = {};
EqConfig* deviceConfigs_R[DeviceConfigCapacity] = {};
int device_config_count = 0;
int device_config_count_R = 0;

int selectedConfigIndex = 0;
int preselectedRadioIndex = 0;
QString biaozhi_name = QStringLiteral("xxxx");
bool autoSaveEnabled = true;
QString selectedDeviceConfigName;

namespace {

// A null entry gets a new record with twelve new zeroed bands. An existing one is cleared in place
// (index 0, empty name, zeroed bands), so any table still pointing at its records stays valid.
void allocateOrClear(EqConfig** store, int capacity)
{
    for (int i = 0; i < capacity; ++i) {
        if (store[i] == nullptr) {
            store[i] = new EqConfig;
            store[i]->bands = newBandRecords();
        } else {
            store[i]->index = 0;
            store[i]->config_name.clear();
            for (BandRecord* record : store[i]->bands)
                *record = BandRecord{};
        }
    }
}

} // namespace

void initEqConfigTables()
{
    // The current tables are pointed back at the start records before the local records are
    // cleared.
    initCurrentBandTables();
    allocateOrClear(localConfigs, LocalConfigCapacity);
    allocateOrClear(localConfigs_R, LocalConfigCapacity);
}

void allocateDeviceConfigStores()
{
    allocateOrClear(deviceConfigs, DeviceConfigCapacity);
    allocateOrClear(deviceConfigs_R, DeviceConfigCapacity);
}

bool bindLocalConfig(int row)
{
    // Both the left and the right record of the row must exist; otherwise the tables keep their
    // current binding.
    if (row < 0 || row >= LocalConfigCapacity || !localConfigs[row] || !localConfigs_R[row])
        return false;
    bindBandTables(localConfigs[row]->bands, localConfigs_R[row]->bands);
    return true;
}

bool bindDeviceConfig(int slot)
{
    if (slot < 0 || slot >= DeviceConfigCapacity || !deviceConfigs[slot] || !deviceConfigs_R[slot])
        return false;
    bindBandTables(deviceConfigs[slot]->bands, deviceConfigs_R[slot]->bands);
    return true;
}

int selectConfiguration(int index)
{
    // Example: with 3 selected, selectConfiguration(105) sets preselectedRadioIndex to 3, returns
    // 3, and selects device slot 5.
    const int previous = selectedConfigIndex;
    preselectedRadioIndex = previous;
    selectedConfigIndex = index;
    return previous;
}

void clearSelection()
{
    selectedConfigIndex = NoSelection;
}

void followDeviceSlotRemoval(int slot)
{
    if (!isDeviceSelection(selectedConfigIndex))
        return;
    // Example: with slot 4 selected (104), removing slot 2 makes it 103, removing slot 4 clears
    // the selection, and removing slot 6 leaves it unchanged.
    const int selected = selectedConfigIndex - DeviceSelectionBase;
    if (selected == slot)
        clearSelection();
    else if (selected > slot)
        --selectedConfigIndex;
}

void followLocalRowRemoval(int row)
{
    if (!isLocalSelection(selectedConfigIndex))
        return;
    // Local rows are compared directly, since a local selection index is the row itself.
    if (selectedConfigIndex == row)
        clearSelection();
    else if (selectedConfigIndex > row)
        --selectedConfigIndex;
}

bool isLocalSelection(int index)
{
    // NoSelection (-1) is neither a local nor a device selection.
    return index >= 0 && index < DeviceSelectionBase;
}

bool isDeviceSelection(int index)
{
    // Only 100..109 are device slots; 110 and above are neither kind.
    return index >= DeviceSelectionBase && index < DeviceSelectionBase + DeviceConfigCapacity;
}

void setActiveConfigurationKind(const QString& kind)
{
    biaozhi_name = kind;
}

namespace {
DeviceCaps::Family announcedFamily = DeviceCaps::Family::None;
} // namespace

DeviceCaps::Family deviceFamily()
{
    return announcedFamily;
}

void setDeviceFamily(DeviceCaps::Family family)
{
    announcedFamily = family;
}

QString deviceFamilyTag()
{
    return DeviceCaps::familyTag(announcedFamily);
}

void setDeviceFamilyTag(const QString& tag)
{
    announcedFamily = DeviceCaps::familyFromTag(tag);
}

void setSelectedDeviceConfigName(const QString& name)
{
    selectedDeviceConfigName = name;
}

void setDeviceConfigCounts(int left, int right)
{
    device_config_count = left;
    device_config_count_R = right;
}

namespace {

// Records a device slot gave up: still reachable, since the band tables may
// refer to them until the next switch.
QVector<EqConfig*>& retiredDeviceConfigs()
{
    // Never destroyed, like the stores: the records stay reachable to the end.
    static auto* retired = new QVector<EqConfig*>;
    return *retired;
}

} // namespace

EqConfig* renewDeviceConfig(bool right, int slot)
{
    if (slot < 0 || slot >= DeviceConfigCapacity)
        return nullptr;
    EqConfig** store = right ? deviceConfigs_R : deviceConfigs;
    // The old record is parked, not deleted, because EQ_L or EQ_R may still point at its bands.
    if (store[slot])
        retiredDeviceConfigs().append(store[slot]);
    auto* fresh = new EqConfig;
    fresh->bands = newBandRecords();
    store[slot] = fresh;
    // New contents: what the device stores there is not known from here.
    StoredSlots::forget(slot);
    return fresh;
}

void removeDeviceConfigSlot(bool right, int slot, int count)
{
    // Example: with count 5 and slot 1, slots 1..3 take the records of 2..4 and slot 4 gets the
    // removed record. A count of 0 or less, or a slot at or past the count, changes nothing.
    count = std::min(count, DeviceConfigCapacity);
    if (slot < 0 || slot >= count)
        return;
    EqConfig** store = right ? deviceConfigs_R : deviceConfigs;
    EqConfig* removed = store[slot];
    for (int i = slot; i + 1 < count; ++i)
        store[i] = store[i + 1];
    store[count - 1] = removed;
    if (removed)
        removed->index = 0;
    // StoredSlots is shifted only when the left store is.
    if (!right)
        StoredSlots::removeSlot(slot);
}
