/*
 * Keeps the edited values of the selected device slot across an unplug and puts them back when a
 * device returns. deviceGone hands the slot's values, name, family tag, mode and stored sides to
 * UnpluggedEdits. Once the device list is in, listKnown asks where they belong and either makes a
 * new local configuration or writes them back into the slot. A two-channel device without a
 * reported L/R mask holds the write-back until maskKnown or the timer, whichever comes first.
 */
#include "core/presets/DeviceReplug.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/StoredSlots.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigBlock.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "core/presets/UnpluggedEdits.h"

#include <QDebug>
#include <QTimer>

DeviceReplug::DeviceReplug(QObject* parent) : QObject(parent), m_maskWait(new QTimer(this))
{
    m_maskWait->setSingleShot(true);
    m_maskWait->setInterval(MaskWaitMs);
    // If the mask never arrives, the timeout writes back anyway, so the kept values are not held
    // indefinitely.
    connect(m_maskWait, &QTimer::timeout, this, [this] {
        qDebug() << "no L/R mask reported: kept values go back as they were kept";
        writeBack();
    });
    UnpluggedEdits::load();
}

void DeviceReplug::deviceGone()
{
    // A wait still running for the gone device must not write back into whatever device comes
    // next.
    m_maskWait->stop();
    const int slot = selectedConfigIndex - DeviceSelectionBase;
    // Only a device selection whose slot is inside the stores, with both records and a known
    // family, keeps anything.
    if (isDeviceSelection(selectedConfigIndex) && slot < DeviceConfigCapacity && deviceConfigs[slot] &&
        deviceConfigs_R[slot] && DeviceCaps::current().familyKnown()) {
        SlotSides stored;
        const bool known = StoredSlots::sidesOf(slot, &stored);
        const bool separate =
            DeviceCaps::current().twoChannelFamily() && ChannelMode::slotShownSeparate(slot);
        // The family is kept in a file by its words.
        UnpluggedEdits::keep(slot, deviceFamilyTag(), deviceConfigs[slot]->config_name, separate,
                             StoredSlots::ofStores(slot), known ? &stored : nullptr);
    }
    // Runs whether or not anything was kept, so the gone device's slot records do not carry over.
    StoredSlots::forgetAll();
}

void DeviceReplug::listKnown()
{
    // A running wait means the decision is already made; a second list arrival does not restart
    // it.
    if (!UnpluggedEdits::pending() || m_maskWait->isActive())
        return;
    const UnpluggedEdits::Kept& kept = UnpluggedEdits::kept();
    const int slot = kept.slot;
    // A slot beyond the reported list passes an empty name and no stored sides to destination.
    const bool listed = slot < device_config_num && deviceConfigs[slot] && deviceConfigs_R[slot];
    SlotSides stored;
    const bool known = listed && StoredSlots::sidesOf(slot, &stored);
    const QString name = listed ? deviceConfigs[slot]->config_name : QString();
    if (UnpluggedEdits::destination(deviceFamilyTag(), name, known ? &stored : nullptr) ==
        UnpluggedEdits::Destination::LocalConfiguration) {
        makeLocal();
        return;
    }
    if (DeviceState::twoChannelDevice() && !DeviceState::lrMaskReported()) {
        m_maskWait->start();
        return;
    }
    writeBack();
}

void DeviceReplug::maskKnown()
{
    if (!m_maskWait->isActive())
        return;
    m_maskWait->stop();
    writeBack();
}

void DeviceReplug::writeBack()
{
    if (!UnpluggedEdits::pending())
        return;
    const int slot = UnpluggedEdits::kept().slot;
    if (!deviceConfigs[slot] || !deviceConfigs_R[slot])
        return;
    UnpluggedEdits::kept().edited.copyInto(*deviceConfigs[slot], *deviceConfigs_R[slot]);
    qDebug() << "values of slot" << slot << "from before the device went written back";
    // Whether or not saveSlot sends anything, the kept values are forgotten.
    DeviceConfigBlock::saveSlot(slot);
    UnpluggedEdits::forget();
    // Without the slot's mode nothing is uploaded: the device plays the slot
    // as it stores it now.
    if (currentDeviceConfig == slot && DeviceState::twoChannelDevice() && !DeviceState::lrMaskReported() &&
        sendEnabled.load() == 1)
        kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_switch_MCU_config, quint32(slot)));
    emit slotWrittenBack(slot);
}

void DeviceReplug::makeLocal()
{
    const UnpluggedEdits::Kept kept = UnpluggedEdits::kept();
    // An empty kept name falls back to "Config". Uniqueness is checked as typed, and only then is
    // "&" doubled: "R&B" beside an existing "R&B" is stored as "R&&B(1)".
    const QString name = ConfigNameRules::localStoredForm(ConfigNameRules::unique(
        kept.name.isEmpty() ? QStringLiteral("Config") : kept.name, ConfigNameRules::forNewLocal()));
    // The row is taken before adding; the add must raise localConfigCount past it for the row to
    // be used.
    const int row = localConfigCount;
    if (!addLocalConfiguration(name) || row >= localConfigCount || !localConfigs[row] ||
        !localConfigs_R[row]) {
        qWarning() << "kept values of" << kept.name << "stay in" << UnpluggedEdits::filePath
                   << ": no room for a local configuration";
        return;
    }
    kept.edited.copyInto(*localConfigs[row], *localConfigs_R[row]);
    localConfigs[row]->config_name = name;
    localConfigs_R[row]->config_name = name;
    writeEqConfig(row);
    writeEqConfig_R(row);
    setConfig(row, kept.separate ? 1 : 0);
    qDebug() << "kept values of slot" << kept.slot << kept.name << "belong to no configuration here: local"
             << name;
    UnpluggedEdits::forget();
    emit localConfigurationMade(row, name, kept.name);
}
