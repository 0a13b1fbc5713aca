#pragma once

#include "core/model/DeviceCaps.h"
#include "core/model/EqConfig.h"

#include <QString>

constexpr int LocalConfigCapacity = 100;
constexpr int DeviceConfigCapacity = 10;
// A selection index at or above this value is a device slot (index - 100).
constexpr int DeviceSelectionBase = 100;

// Local configurations: row k of both stores is the k-th entry of the left and
// the right local configuration file.
extern EqConfig* localConfigs[LocalConfigCapacity];
extern EqConfig* localConfigs_R[LocalConfigCapacity];
extern int localConfigCount;
extern int localConfigCount_R;

// Device configurations: row n is device slot n.
extern EqConfig* deviceConfigs[DeviceConfigCapacity];
extern EqConfig* deviceConfigs_R[DeviceConfigCapacity];
extern int device_config_count;
extern int device_config_count_R;

// Selection: 0..99 a local row, 100 + n device slot n, NoSelection when the
// selected device configuration left (deleted, or gone with the device).
constexpr int NoSelection = -1;
extern int selectedConfigIndex;
extern int preselectedRadioIndex;
// "xxxx" while a local configuration is active, "yyyy" while a device one is.
extern QString biaozhi_name;
extern bool autoSaveEnabled;
extern QString selectedDeviceConfigName;

// Points the current band tables at their start records and allocates the 100
// left and 100 right local records (empty name, twelve zeroed bands). Records
// are allocated once; a second call only clears them.
void initEqConfigTables();

// Allocates the ten left and ten right device records (the sidebar does this
// once at construction); a second call only clears them.
void allocateDeviceConfigStores();

// Binds EQ_L/EQ_R to local row r or device slot n. False (nothing bound) when
// the row or slot has no record.
bool bindLocalConfig(int row);
bool bindDeviceConfig(int slot);

// ---- Writers of the selection and the device store (the only ones) ----

// Makes `index` the selected configuration; the one before becomes
// preselectedRadioIndex. Returns the one before.
int selectConfiguration(int index);
// Nothing is selected any more: no write-back and no save acts on a slot
// that is gone.
void clearSelection();
// After device slot `slot` left: a selected slot behind it moves down with its
// configuration; the deleted one itself clears the selection.
void followDeviceSlotRemoval(int slot);
// After local row `row` left: a selected row behind it moves down with its
// configuration; the removed one itself clears the selection.
void followLocalRowRemoval(int row);
bool isLocalSelection(int index);
bool isDeviceSelection(int index);

// "xxxx" (a local configuration is active) or "yyyy" (a device one is).
void setActiveConfigurationKind(const QString& kind);
// The family the device announced (None while unknown); the dispatcher
// records it, a disconnection forgets it.
DeviceCaps::Family deviceFamily();
void setDeviceFamily(DeviceCaps::Family family);
// The same by the words files store it as.
QString deviceFamilyTag();
void setDeviceFamilyTag(const QString& tag);
void setSelectedDeviceConfigName(const QString& name);

void setDeviceConfigCounts(int left, int right);

// Gives device slot `slot` of the left or the right store a fresh record (empty
// name, twelve zeroed bands) and returns it. The record it held before stays
// allocated: the band tables may still refer to it.
EqConfig* renewDeviceConfig(bool right, int slot);
// Removes slot `slot` from the first `count` slots of the left or the right
// store: the slots behind it move down one, and the slot that falls free at
// the end holds the removed record, unused, index 0. Nothing outside the ten
// slots is read or written.
void removeDeviceConfigSlot(bool right, int slot, int count);
