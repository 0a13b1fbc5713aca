/*
 * Overwrites one user slot with the current band tables: fresh left and right records keep the old
 * names and take the values band by band, then the device is told while sending is on, the slot's
 * L/R bit is set and, when the selected configuration is that slot, its records are rebound.
 */
#include "core/presets/UserSlotCopy.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ChannelMode.h"

#include <QDebug>

namespace {

void copyValues(EqConfig* to, const BandTable& from)
{
    for (int k = 0; k < BandTableSize; ++k) {
        // A band missing on either side is skipped and keeps what the fresh record came with.
        if (to->bands[k] && from[k])
            *to->bands[k] = *from[k];
    }
}

} // namespace

bool UserSlotCopy::copyCurrentInto(int slot)
{
    if (slot < 0 || slot >= Slots)
        return false;
    const QString name = deviceConfigs[slot] ? deviceConfigs[slot]->config_name : QString();
    const QString nameR = deviceConfigs_R[slot] ? deviceConfigs_R[slot]->config_name : QString();
    EqConfig* left = renewDeviceConfig(false, slot);
    EqConfig* right = renewDeviceConfig(true, slot);
    left->config_name = name;
    right->config_name = nameR;
    copyValues(left, EQ_L);
    copyValues(right, EQ_R);

    if (sendEnabled.load() == 1)
        kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_import_user_config, quint32(slot)));
    ChannelMode::userSlotBit(slot);
    qDebug() << "user slot" << slot << "overwritten; L/R mask" << lrModeMask;

    // Edits go on into the records the selected configuration is saved from.
    if (selectedConfigIndex == DeviceSelectionBase + slot)
        bindDeviceConfig(slot);
    return true;
}
