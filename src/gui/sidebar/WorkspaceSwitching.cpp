// Switching between configurations: the local and device radios' toggle
// handlers, the two-stage device switch and the selection the device reports.
#include "gui/sidebar/Workspace.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/DeviceConfigList.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/PresetSelection.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/CustomRadioButtonDevice.h"

#include <QDebug>

namespace {

// The kind strings passed with send_biaozhi_name and send_device_name_2: the first for a local
// selection, the second for a device selection.
const QString kLocalKind = QStringLiteral("xxxx");
const QString kDeviceKind = QStringLiteral("yyyy");

// -1 means no device configuration and is sent when a local row is chosen. Frames go out only
// while sendEnabled is 1.
void sendSwitch(int slot)
{
    if (sendEnabled.load() == 1)
        kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_switch_MCU_config, quint32(slot)));
}

// Empty when the slot has no store; callers check the slot's range first.
QString storedName(int slot)
{
    return deviceConfigs[slot] ? deviceConfigs[slot]->config_name : QString();
}

} // namespace

// Nothing is written unless auto-save is on. A device selection is saved back to the device, a
// local one to both its left and right files, and any other index writes nothing.
void Workspace::writeBackPrevious(int previous)
{
    if (!autoSaveEnabled)
        return;
    if (isDeviceSelection(previous)) {
        EQ_config_Device_Update(previous);
    } else if (isLocalSelection(previous)) {
        writeEqConfig(previous);
        writeEqConfig_R(previous);
    }
}

void Workspace::EQ_config_Device_Update(int index)
{
    qDebug() << " EQ_config_Device_Update:" << index;
    if (isDeviceSelection(index))
        Device_Config_Save(index);
}

void Workspace::onLocalRadioToggled(bool checked)
{
    auto* radio = qobject_cast<CustomRadioButton*>(sender());
    if (!checked || !radio)
        return;
    const int row = CustomRadioButton::numberOf(radio);
    if (row < 0 || row >= localConfigCount)
        return;
    qDebug() << "Selected RadioButton Index:" << row;
    qDebug() << "Radio_Config_Add:" << row;

    // The previous selection is written back before selectConfiguration replaces
    // selectedConfigIndex; afterwards the index to save would be gone.
    writeBackPrevious(selectedConfigIndex);
    selectConfiguration(row);

    bindLocalConfig(row);

    sendSwitch(-1);

    const DeviceCaps caps = DeviceCaps::current();
    if (caps.oneChannelFamily()) {
        ChannelMode::oneChannelRowSelected(row);
        emit send_biaozhi_name(kLocalKind);
    } else if (caps.twoChannelFamily() || sendEnabled.load() == 0) {
        emit send_radio_name(row, localConfigs[row]->config_name);
        emit send_radio_name2();
        emit send_ui_biaozhi3(row);
        emit send_biaozhi_name(kLocalKind);
    }

    emit radio_Change();
}

void Workspace::onDeviceRadioToggled(bool checked)
{
    auto* radio = qobject_cast<CustomRadioButtonDevice*>(sender());
    if (!checked || !radio)
        return;
    const int index = CustomRadioButton::numberOf(radio);
    const int slot = CustomRadioButtonDevice::slotOf(radio);
    if (slot < 0 || slot >= DeviceConfigCapacity)
        return;
    qDebug() << "Selected RadioButton Index:" << index;

    writeBackPrevious(selectedConfigIndex);
    selectConfiguration(index);

    bindDeviceConfig(slot);
    // The device's own report of its selection is not sent back to it.
    if (!deviceSelectFlag) {
        if (sendEnabled.load() == 1)
            qDebug() << " Sa_switch_MCU_config: " << slot;
        sendSwitch(slot);
    }

    using Road = CustomRadioButtonDevice::Road;
    const DeviceCaps caps = DeviceCaps::current();
    const bool one = caps.oneChannelFamily();
    const bool two = caps.twoChannelFamily();
    // Radios made in this session (New, Copied, CopiedNamed) report the name they were created
    // with; listed and factory radios read the stored name of their slot.
    const bool byCreation =
        radio->road == Road::New || radio->road == Road::Copied || radio->road == Road::CopiedNamed;
    const QString name = byCreation ? radio->creationName : storedName(slot);
    // Factory presets of a two-channel device send no kind. A one-channel device signals only for
    // Listed and CopiedNamed radios.
    if (two && radio->road == Road::Factory) {
        emit send_device_name(name);
        emit send_ui_biaozhi(slot, name);
    } else if (two) {
        emit send_ui_biaozhi(slot, name);
        emit send_device_name(name);
        emit send_biaozhi_name(kDeviceKind);
    } else if (one && radio->road == Road::Listed) {
        emit send_biaozhi_name(kDeviceKind);
    } else if (one && radio->road == Road::CopiedNamed) {
        emit send_device_name_2(kDeviceKind);
    }

    emit radio_Change();
}

// Only records the selection and emits the change signals. Binding and switching take place where
// qiehuan_radio_Change2 is handled, as in qiehuan_EQ_config_Device_Update, which takes the same
// index form.
void Workspace::twoStageSwitch(bool checked, bool storePrevious, const char* label)
{
    auto* radio = qobject_cast<CustomRadioButtonDevice*>(sender());
    qDebug() << label << (sender() ? sender()->objectName() : QString());
    if (!radio || !checked)
        return;
    const int index = CustomRadioButton::numberOf(radio);
    if (!isDeviceSelection(index))
        return;
    // selectConfiguration returns the selection it replaced.
    const int previous = selectConfiguration(index);
    // A previous device configuration goes back to the device whatever the
    // auto-save setting; a local one is not written.
    if (storePrevious)
        emit qiehuan_radio_Change(previous);
    emit qiehuan_radio_Change2(index);
    qDebug() << "qiehuan:index" << index;
    qDebug() << "qiehuan:preselectedRadioIndex" << preselectedRadioIndex;
}

void Workspace::Receive_Toggle_Update(bool checked)
{
    twoStageSwitch(checked, false, "Receive_Toggle_Update:");
}

void Workspace::Receive_Toggle_Update2(bool checked)
{
    twoStageSwitch(checked, true, "Receive_Toggle_Update2:");
}

// Turns the selection index into a slot and binds it. It switches the device unless the change
// came from the device's own report. The flag is cleared here whether it was set or not.
void Workspace::qiehuan_EQ_config_Device_Update(int index)
{
    qDebug() << "qiehuan_EQ_config_Device_Update";
    const int slot = index - DeviceSelectionBase;
    if (slot < 0 || slot >= DeviceConfigCapacity)
        return;
    bindDeviceConfig(slot);
    // The device's own report of its selection is not sent back to it.
    if (!deviceSelectFlag)
        sendSwitch(slot);
    setDeviceSelectFlag(false);
    const QString name = storedName(slot);
    const DeviceCaps caps = DeviceCaps::current();
    if (caps.oneChannelFamily()) {
        emit send_device_name_2(kDeviceKind);
    } else if (caps.twoChannelFamily()) {
        emit send_device_name(name);
        emit send_ui_biaozhi(slot, name);
    }
    emit radio_Change2();
}

// row is a device slot. The radio is found by the object name newDeviceRadio gave it, and a slot
// with no radio is ignored.
void Workspace::Device_select_Init(int row)
{
    qDebug() << "Device_select_Init:Device_select_Init:" << row;
    if (row < 0 || row >= DeviceConfigCapacity)
        return;
    const QString name = DeviceConfigList::radioName(row);
    qDebug() << "Device_select_Init:" << name;
    auto* radio = findChild<QRadioButton*>(name);
    if (!radio) {
        qDebug() << "Device_select_Init:Device_select_Init:";
        return;
    }
    qDebug() << "Device_select_Init:Device_select_Initxxxx:";
    checkAsReported(radio);
}

// The flag is held only around setChecked, whose toggled handlers run within the call and read it.
// A radio already checked emits no toggled, so nothing runs for it.
void Workspace::checkAsReported(QRadioButton* radio)
{
    // The device plays this slot already: the switch tells it nothing.
    setDeviceSelectFlag(true);
    radio->setChecked(true);
    setDeviceSelectFlag(false);
}
