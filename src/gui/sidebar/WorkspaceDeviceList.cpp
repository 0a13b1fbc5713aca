// The "User Config" list: the device's configurations and factory presets as
// radios, and saving, renaming and deleting them.
#include "gui/sidebar/Workspace.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLinks.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigBlock.h"
#include "core/presets/DeviceConfigList.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/CustomRadioButtonDevice.h"
#include "gui/widgets/CustomPushButton.h"

#include <QDebug>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both family checks read DeviceCaps::current() at each call, so a family set later is seen
// without any cached copy here.
bool oneChannelFamily()
{
    return DeviceCaps::current().oneChannelFamily();
}

bool twoChannelFamily()
{
    return DeviceCaps::current().twoChannelFamily();
}

// Commands go out only while sendEnabled holds exactly 1; any other value drops them without
// notice, so callers need not check it themselves.
void sendCommand(quint32 cmd, quint32 data)
{
    if (sendEnabled.load() == 1)
        kv_hid_new::sendFrame(DeviceCommand::frame(cmd, data));
}

// Copies band values into the existing band objects rather than swapping pointers; a band that is
// null on either side is skipped, and the target keeps what it had there.
void copyBands(EqConfig* to, const BandTable& from)
{
    for (int k = 0; k < BandTableSize; ++k) {
        if (to->bands[k] && from[k])
            *to->bands[k] = *from[k];
    }
}

} // namespace

// Builds a radio for a device slot under the scroll area's contents and wires removal and
// renaming. Its object name comes from the slot, which is how Device_select_Init finds it later.
// The toggle handler is left to the callers because it depends on how the radio came to be.
CustomRadioButtonDevice* Workspace::newDeviceRadio(int slot)
{
    auto* radio = new CustomRadioButtonDevice(ui->scrollAreaWidgetContents);
    radio->named = deviceConfigSupported;
    radio->setObjectName(DeviceConfigList::radioName(slot));
    connect(radio, &CustomRadioButtonDevice::radio_remove, this, &Workspace::Device_Radio_Remove);
    connect(radio, &CustomRadioButtonDevice::device_radio_rename, this, &Workspace::configrename);
    return radio;
}

void Workspace::setDeviceRadioText(CustomRadioButtonDevice* radio, const QString& label, bool fit)
{
    radio->setLabel(label, fit);
}

// Keeps each list ordered by slot: a radio goes before the first one with an equal or larger slot.
// Layout row 0 is skipped, factory presets come next and device radios after them. With two
// factory presets and a device radio landing at position 1 of its list, the row is 1 + 2 + 1 = 4.
// The row is clamped to the layout's count so insertWidget never gets an index past the end.
void Workspace::placeDeviceRadio(CustomRadioButtonDevice* radio)
{
    const int slot = CustomRadioButtonDevice::slotOf(radio);
    const bool factory = radio->road == CustomRadioButtonDevice::Road::Factory;
    QList<CustomRadioButtonDevice*>& list = factory ? factoryRadioList : deviceRadioList;
    int at = 0;
    while (at < list.size() && CustomRadioButtonDevice::slotOf(list.at(at)) < slot)
        ++at;
    list.insert(at, radio);
    const int row = 1 + (factory ? 0 : factoryRadioList.size()) + at;
    ui->verticalLayout_2->insertWidget(std::min(row, ui->verticalLayout_2->count()), radio);
}

// A slot must lie below both the store capacity and the device's own limit, and no listed device
// radio may hold it. Factory radios are not consulted, and each refusal is logged.
bool Workspace::deviceSlotFree(int slot) const
{
    if (slot < 0 || slot >= DeviceConfigCapacity || slot >= DeviceConfigList::slotLimit()) {
        qWarning() << "no room for device configuration" << slot << "- the device keeps"
                   << DeviceConfigList::slotLimit();
        return false;
    }
    for (const CustomRadioButtonDevice* radio : deviceRadioList) {
        if (CustomRadioButtonDevice::slotOf(radio) == slot) {
            qWarning() << "device slot" << slot << "is taken";
            return false;
        }
    }
    return true;
}

void Workspace::clearDeviceRadios()
{
    for (CustomRadioButtonDevice* radio : deviceRadioList)
        dropRadio(radio);
    deviceRadioList.clear();
}

// Rebuilds the device list from DeviceConfigList::build(). Counts are zeroed first and set again
// at the end. A one-channel family lists entries.size() on the left and keeps
// device_config_count_R on the right. A two-channel family uses entries.size() for both, and any
// other family stays at 0 and 0.
void Workspace::Device_Radio_Init()
{
    qDebug() << "Device_Radio_Init" << deviceConfigSupported;
    // A second upload within one connection lists the device anew.
    clearDeviceRadios();
    setDeviceConfigCounts(0, 0);

    const QVector<DeviceConfigList::Entry> entries = DeviceConfigList::build();
    CustomRadioButtonDevice* toCheck = nullptr;
    for (const DeviceConfigList::Entry& e : entries) {
        CustomRadioButtonDevice* radio = newDeviceRadio(e.slot);
        qDebug() << "tem_str::" << e.label;
        setDeviceRadioText(radio, e.label, e.fit);
        if (!e.toolTip.isEmpty())
            radio->setToolTip(e.toolTip);
        // With named configurations the radio takes the two-stage switch that does not store the
        // previous selection; otherwise it is marked Listed and switches directly.
        if (deviceConfigSupported) {
            connect(radio, &QRadioButton::toggled, this, &Workspace::Receive_Toggle_Update);
        } else {
            radio->road = CustomRadioButtonDevice::Road::Listed;
            connect(radio, &QRadioButton::toggled, this, &Workspace::onDeviceRadioToggled);
        }
        placeDeviceRadio(radio);
        // If several entries are checked, the last one wins.
        if (e.checked)
            toCheck = radio;
    }
    if (oneChannelFamily())
        setDeviceConfigCounts(entries.size(), device_config_count_R);
    else if (twoChannelFamily())
        setDeviceConfigCounts(entries.size(), entries.size());
    qDebug() << "zzzzzdevice_config_num: " << device_config_num;
    // Checked last, once the whole list is there: the switch runs now.
    if (toCheck)
        checkAsReported(toCheck);
}

// Rebuilds the factory presets only; device radios are untouched. Presets get no context menu of
// their own, their labels are never fitted, and they always switch directly.
void Workspace::Device_Radio_Default_Init()
{
    for (CustomRadioButtonDevice* radio : factoryRadioList)
        dropRadio(radio);
    factoryRadioList.clear();
    CustomRadioButtonDevice* toCheck = nullptr;
    for (const DeviceConfigList::Entry& e : DeviceConfigList::buildFactory()) {
        CustomRadioButtonDevice* radio = newDeviceRadio(e.slot);
        radio->setContextMenuPolicy(Qt::NoContextMenu);
        radio->road = CustomRadioButtonDevice::Road::Factory;
        qDebug() << "xxxxxxxx" << e.label;
        setDeviceRadioText(radio, e.label, false);
        connect(radio, &QRadioButton::toggled, this, &Workspace::onDeviceRadioToggled);
        placeDeviceRadio(radio);
        if (e.checked)
            toCheck = radio;
    }
    if (toCheck)
        checkAsReported(toCheck);
}

// row is a selection index, so the slot is row minus DeviceSelectionBase. A refused slot returns
// false before any store is renewed. The left store is filled from EQ_L, and the right one from
// EQ_R only for a two-channel family. The radio is placed but not checked; lastAddedDeviceRadio
// keeps it for the caller.
bool Workspace::Device_Radio_Add(int row, const QString& name)
{
    const int slot = row - DeviceSelectionBase;
    if (!deviceSlotFree(slot))
        return false;
    EqConfig* left = renewDeviceConfig(false, slot);
    left->config_name = name;
    copyBands(left, EQ_L);
    if (twoChannelFamily()) {
        EqConfig* right = renewDeviceConfig(true, slot);
        right->config_name = name;
        copyBands(right, EQ_R);
    }

    CustomRadioButtonDevice* radio = newDeviceRadio(slot);
    radio->road = CustomRadioButtonDevice::Road::New;
    // onDeviceRadioToggled reports this name for New and Copied radios instead of the stored one.
    radio->creationName = name;
    if (deviceConfigSupported) {
        setDeviceRadioText(radio, DeviceConfigList::namedLabel(slot, name), true);
        radio->setToolTip(name);
        // Unlike listed radios, a new named radio uses the two-stage switch that stores the
        // previous selection.
        connect(radio, &QRadioButton::toggled, this, &Workspace::Receive_Toggle_Update2);
    } else {
        setDeviceRadioText(radio, name, false);
        connect(radio, &QRadioButton::toggled, this, &Workspace::onDeviceRadioToggled);
    }
    placeDeviceRadio(radio);
    qDebug() << "xxxxxddd" << name << row;
    lastAddedDeviceRadio = radio;
    return true;
}

// Copies local configuration row into the left slot device_config_count and the right store at
// device_config_count_R, then builds and sends the device block. The left slot, the right index
// and row are all checked before anything is renewed.
bool Workspace::Device_Radio_Import_Add(int row, const QString& name)
{
    const int slot = device_config_count;
    if (!deviceSlotFree(slot) || device_config_count_R < 0 || device_config_count_R >= DeviceConfigCapacity ||
        row < 0 || row >= localConfigCount)
        return false;
    EqConfig* left = renewDeviceConfig(false, slot);
    EqConfig* right = renewDeviceConfig(true, device_config_count_R);
    left->config_name = name;
    right->config_name = name;
    copyBands(left, localConfigs[row]->bands);
    copyBands(right, localConfigs_R[row]->bands);

    CustomRadioButtonDevice* radio = newDeviceRadio(slot);
    radio->creationName = name;
    if (deviceConfigSupported) {
        radio->road = CustomRadioButtonDevice::Road::CopiedNamed;
        setDeviceRadioText(radio, DeviceConfigList::namedLabel(slot, name), true);
        radio->setToolTip(name);
    } else {
        radio->road = CustomRadioButtonDevice::Road::Copied;
        setDeviceRadioText(radio, name, false);
    }
    connect(radio, &QRadioButton::toggled, this, &Workspace::onDeviceRadioToggled);
    placeDeviceRadio(radio);
    lastAddedDeviceRadio = radio;

    Device_Config_Build(name);
    Device_Config_Send();
    return true;
}

void Workspace::Device_Config_Build(QString name)
{
    DeviceConfigBlock::buildNew(name);
}

void Workspace::EQ_Device_Config_Save(int index)
{
    DeviceConfigBlock::buildForSave(index);
}

void Workspace::Device_Config_Send()
{
    DeviceConfigBlock::sendNew();
}

// Empties both lists and the counts, forgets the family and the channel names, and blanks every
// stored configuration name while the stores themselves stay allocated.
void Workspace::Device_Config_Clear()
{
    qDebug() << "清空设备配置";
    qDebug() << "ABABABABABABAB" << ui->verticalLayout_2->count();
    clearDeviceRadios();
    for (CustomRadioButtonDevice* radio : factoryRadioList)
        dropRadio(radio);
    factoryRadioList.clear();
    lastAddedDeviceRadio = nullptr;
    // The list is empty whatever the family was.
    setDeviceConfigCounts(0, 0);

    setDeviceFamily(DeviceCaps::Family::None);
    ChannelMode::forgetDeviceNames();
    for (int slot = 0; slot < DeviceConfigCapacity; ++slot) {
        for (EqConfig* config : {deviceConfigs[slot], deviceConfigs_R[slot]}) {
            if (config)
                config->config_name.clear();
        }
    }
    qDebug() << "ABCDEFGHRE";
    setSelectedDeviceConfigName(QString());
    // The device's configurations went with it: nothing may be saved to them
    // later. The local configuration used last is shown instead.
    if (isDeviceSelection(selectedConfigIndex)) {
        // The selection is cleared before a local radio is checked, so the toggle handler that
        // runs next finds no device selection to write back.
        clearSelection();
        selectLocalAfterDevice();
    }
    emit workspace_mute(-1);
}

// Checks the local radio numbered activeLocalRow, or the first one if none matches; with several
// matches the last wins. With no local radios nothing happens. Checking a radio that was not
// already checked runs onLocalRadioToggled.
void Workspace::selectLocalAfterDevice()
{
    if (localRadioList.isEmpty())
        return;
    CustomRadioButton* radio = localRadioList.first();
    for (CustomRadioButton* candidate : localRadioList) {
        if (CustomRadioButton::numberOf(candidate) == activeLocalRow)
            radio = candidate;
    }
    radio->setChecked(true);
}

void Workspace::set_PButton_Add_2_Enabled(bool enabled)
{
    ui->PButton_Add_2->setEnabled(enabled);
}

void Workspace::Device_Config_Save(int index)
{
    qDebug() << "Device_Config_Save:" << index;
    const int slot = index - DeviceSelectionBase;
    if (slot < 0 || slot >= DeviceConfigCapacity) {
        qDebug() << "Device_Config_Save: no device slot" << index;
        return;
    }
    DeviceConfigBlock::saveSlot(slot);
}

// index is used as the slot as it stands, with no DeviceSelectionBase offset. The rename command
// carrying the slot goes first, followed by the name block built from configname, sent as
// NameWords words of rename data. Nothing is sent while the block's family is None.
void Workspace::configrename(int index, QString configname)
{
    const int slot = index;
    qDebug() << "configrename: " << slot << " " << configname;
    if (DeviceConfigBlock::family() == DeviceConfigBlock::Family::None) {
        qDebug() << "configrename: device family unknown";
        return;
    }
    sendCommand(DeviceCommand::Sa_rename_MCU_config, quint32(slot));
    DeviceConfigBlock::buildName(configname);
    if (twoChannelFamily()) {
        qDebug() << "rename:rename:" << DeviceConfigBlock::NewNameBytes;
        qDebug() << "rename:rename:" << configname.toUtf8().left(DeviceConfigBlock::NewNameBytes);
    }
    DeviceConfigBlock::send(DeviceCommand::Sa_rename_MCU_config_data, DeviceConfigBlock::NameWords);
}

// The left count is the number of listed radios. The right one is the same for a two-channel
// family and device_config_count_R + 1 otherwise, so three listed radios with
// device_config_count_R at 4 give 3 and 5.
void Workspace::restoreDeviceCounts()
{
    const int listed = deviceRadioList.size();
    setDeviceConfigCounts(listed, twoChannelFamily() ? listed : device_config_count_R + 1);
}

// index is a slot number. Removing slot k drops its radio, renumbers the radios behind it, shifts
// the stores and tells the device, then moves the selection. With radios at slots 0, 1, 2 and 3
// and k = 1, the radios at 2 and 3 are renamed for slots 1 and 2, while slot 0 is left alone.
void Workspace::Device_Radio_Remove(int index)
{
    const int k = index;
    const int n = deviceRadioList.size();
    if (deviceConfigSupported && twoChannelFamily() && n == 1) {
        // The last configuration of a two-channel device keeps its place.
        qDebug() << "no delete:" << k;
        setDeviceConfigCounts(1, 1);
        return;
    }
    CustomRadioButtonDevice* removed = nullptr;
    for (CustomRadioButtonDevice* radio : deviceRadioList) {
        if (CustomRadioButtonDevice::slotOf(radio) == k)
            removed = radio;
    }
    if (k < 0 || k >= DeviceConfigCapacity || !removed) {
        // Nothing listed under that slot: the stores and the device stay as they are.
        qDebug() << "error:" << k;
        restoreDeviceCounts();
        return;
    }

    deviceRadioList.removeOne(removed);
    dropRadio(removed);
    // Only the device's configurations behind it move up; the factory presets keep their slots.
    for (CustomRadioButtonDevice* radio : deviceRadioList) {
        const int slot = CustomRadioButtonDevice::slotOf(radio);
        if (slot <= k)
            continue;
        if (radio->named && deviceConfigs[slot])
            radio->setText(ConfigNameRules::doubled(
                DeviceConfigList::namedLabel(slot - 1, deviceConfigs[slot]->config_name)));
        radio->setObjectName(DeviceConfigList::radioName(slot - 1));
    }

    // n is the count from before the removal.
    removeDeviceConfigSlot(false, k, n);
    if (twoChannelFamily()) {
        removeDeviceConfigSlot(true, k, n);
        emit send_remove_index(k);
    }

    qDebug() << "Device_Index_Change:xxxxx1" << sendEnabled.load();
    if (sendEnabled.load() == 1) {
        qDebug() << "Device_Index_Change:xxxxx2";
        // The device is first switched to -1, the value sent when a local row is chosen, and only
        // then told to delete slot k.
        sendCommand(DeviceCommand::Sa_switch_MCU_config, quint32(-1));
        sendCommand(DeviceCommand::Sa_delete_MCU_config, quint32(k));
    }

    // Read before followDeviceSlotRemoval, which changes the selection.
    const bool wasSelected = selectedConfigIndex == DeviceSelectionBase + k;
    // The selection follows its configuration; a deleted one is no longer selected,
    // so nothing is saved into its slot afterwards.
    followDeviceSlotRemoval(k);
    if (!wasSelected)
        return;
    // With no device radio left, the band values are reset and device_radio_Change reports k.
    // Otherwise, checking the first remaining radio runs its toggle handler.
    if (deviceRadioList.isEmpty()) {
        resetCurrentBandValues();
        emit device_radio_Change(k);
        return;
    }
    deviceRadioList.first()->setChecked(true);
}
