#include "core/model/ConfigStores.h"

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
QString deviceFamilyTag;
QString selectedDeviceConfigName;

namespace {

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
