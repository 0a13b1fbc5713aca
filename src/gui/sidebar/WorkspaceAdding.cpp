// Adding configurations: the inline name editors of the "+" buttons and of a
// filter import, "Store to device", and the user-slot chooser.
#include "gui/sidebar/Workspace.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigList.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "core/presets/UserSlotCopy.h"
#include "core/shell/SystemSettings.h"
#include "gui/sidebar/CustomDialog.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/CustomRadioButtonDevice.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/ModalSeam.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Style of every inline name editor; openNameEditor sets it on each one it makes.
const char* const kEditorSheet =
    "QLineEdit { width: 160px; height: 40px; background-color: white; border: 2px solid rgb(56, 56, 56); }";

// Look of the reminder box's single "OK" button, set only inside the setup lambda that
// showReminder passes to MessageBoxes::kept.
const char* const kReminderButtonSheet = "  QPushButton{      background-color: rgb(60, 60, 60);     color: "
                                         "rgb(161,161,161);     border:none;     "
                                         "border-radius: 3px;       font-size: 14px;  } QPushButton:hover{   "
                                         "           border: 2px solid gray;     "
                                         "border-radius: 3px;         }; ";

const char* const kReminderSheet =
    " QMessageBox {    background-color: rgb(0, 0, 0);border: 2px solid rgb(56, 56, 56);  } QLabel{    "
    "font-size: 16px;    color: rgb(216, 216, 216);    background-color:  rgb(0, 0, 0); }";

// Dynamic property that marks an editor as committed. takeEditor reads and sets it, so a second
// editingFinished, or a sweep by dropNameEditors, finds the flag already true and does nothing.
const char* const kCommittedProperty = "ko_committed";

// The row local configuration `record` holds now; -1 once it was removed.
int rowOf(const EqConfig* record)
{
    // Compares pointers, not names. A record that moved up when an earlier row was removed is
    // found at its new row, for example row 3 becoming row 2. A record that was removed matches
    // nothing and gives -1, which onImportedDeviceConfigNamed treats as a cancel.
    for (int row = 0; row < localConfigCount; ++row) {
        if (localConfigs[row] == record)
            return row;
    }
    return -1;
}

} // namespace

// Language 0 picks the Chinese texts and any other value the English ones. The box is looked up by
// the object name "reminderBox", so each call sets only its title and text on the shared box.
void Workspace::showReminder(Reminder which)
{
    const bool chinese = SystemSettings::Language == 0;
    QString text;
    if (which == Reminder::NoDevice)
        text = chinese ? QStringLiteral("设备未连接") : QStringLiteral("Machine not connected");
    else
        text = chinese ? QStringLiteral("目前已达机子最大支持配置数量")
                       : QStringLiteral("The maximum number of configurations has been reached");
    // Icon, button and sheets are set in this lambda, on the box that MessageBoxes::kept hands it,
    // not on every call.
    QMessageBox* box = MessageBoxes::kept(this, QStringLiteral("reminderBox"), [](QMessageBox* made) {
        made->setIcon(QMessageBox::Warning);
        QPushButton* ok = made->addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
        ok->setFixedSize(80, 25);
        ok->setStyleSheet(QString::fromLatin1(kReminderButtonSheet));
        made->setStyleSheet(QString::fromLatin1(kReminderSheet));
    });
    box->setWindowTitle(chinese ? QStringLiteral("提醒") : QStringLiteral("Remind"));
    box->setText(text);
    // value(0) gives the box's first button, the "OK" added in the lambda, or null if it has none.
    MessageBoxes::ask(box, box->buttons().value(0));
}

// The editor is a child of the sidebar itself, which is how dropNameEditors finds it through
// findChildren; the validator is a child of the editor. With a null list the editor is made but
// stays hidden.
CustomLineEdit* Workspace::openNameEditor(QVBoxLayout* list, const QString& text)
{
    auto* editor = new CustomLineEdit(this);
    editor->setStyleSheet(QString::fromLatin1(kEditorSheet));
    editor->setMaxLength(ConfigNameRules::MaxTypedLength);
    editor->setValidator(new QRegExpValidator(
        QRegExp(ConfigNameRules::typedNamePattern(), Qt::CaseSensitive, QRegExp::RegExp), editor));
    editor->setText(text);
    if (list)
        list->addWidget(editor);
    else
        editor->hide();
    return editor;
}

bool Workspace::takeEditor(CustomLineEdit* editor)
{
    if (!editor || editor->property(kCommittedProperty).toBool())
        return false;
    editor->setProperty(kCommittedProperty, true);
    // Hiding it moves the focus away: that must not commit it again.
    disconnect(editor, nullptr, this, nullptr);
    if (localNameEditor == editor)
        localNameEditor = nullptr;
    return true;
}

// Only marks the editors as committed; they stay open and on screen, but nothing they do names a
// configuration any more.
void Workspace::dropNameEditors()
{
    for (CustomLineEdit* editor : findChildren<CustomLineEdit*>())
        takeEditor(editor);
}

// Removed from both lists because callers do not say which list the editor was placed in; removing
// a widget that is not in a layout changes nothing.
void Workspace::closeEditor(CustomLineEdit* editor)
{
    ui->verticalLayout->removeWidget(editor);
    ui->verticalLayout_2->removeWidget(editor);
    editor->hide();
    editor->deleteLater();
}

bool Workspace::takeName(CustomLineEdit* editor, const QString& fallback, const char* logLabel, QString* name)
{
    if (!takeEditor(editor))
        return false;
    // With fallback newLocalDefault(3) and an empty editor, the name becomes that default. The
    // import paths pass an empty fallback, so their name stays empty, and their callers read that
    // as a cancel.
    if (editor->text().isEmpty() && !fallback.isEmpty())
        editor->setText(fallback);
    *name = editor->text();
    if (logLabel)
        qDebug() << logLabel << *name;
    closeEditor(editor);
    return true;
}

bool Workspace::deviceFamilyKnown() const
{
    return DeviceCaps::current().familyKnown();
}

void Workspace::on_PButton_Add_clicked()
{
    // Checked before any editor opens; commitLocalName checks again when the name commits.
    if (localConfigCount >= LocalConfigCapacity) {
        showReminder(Reminder::LimitReached);
        return;
    }
    // The selection that is current now is written back first (local files, or the device update)
    // before a new configuration copies the bands.
    if (autoSaveEnabled) {
        if (isLocalSelection(selectedConfigIndex)) {
            writeEqConfig(selectedConfigIndex);
            writeEqConfig_R(selectedConfigIndex);
        } else if (isDeviceSelection(selectedConfigIndex)) {
            EQ_config_Device_Update(selectedConfigIndex);
        }
    }
    // Stays disabled while the editor is open; onLocalConfigNamed enables it again, also when the
    // commit is refused.
    ui->PButton_Add->setEnabled(false);
    CustomLineEdit* editor =
        openNameEditor(ui->verticalLayout, ConfigNameRules::newLocalDefault(localConfigCount));
    // Registering the editor lets eventFilter commit it on a mouse press elsewhere in the sidebar.
    // The import editor in daorutianjian is not registered, so it commits only through
    // editingFinished.
    localNameEditor = editor;
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] { onLocalConfigNamed(editor); });
    saveUiConfig();
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setFocus();
}

bool Workspace::commitLocalName(const QString& typed)
{
    const int row = localConfigCount;
    // Both counts are checked, the plain one and the _R one, because addLocalConfiguration adds to
    // both stores.
    if (row >= LocalConfigCapacity || localConfigCount_R >= LocalConfigCapacity) {
        showReminder(Reminder::LimitReached);
        return false;
    }
    const QString stored =
        ConfigNameRules::localStoredForm(ConfigNameRules::unique(typed, ConfigNameRules::forNewLocal()));
    // Both files and both stores first: the radio of a first row switches to it at once.
    addLocalConfiguration(stored);
    Local_Radio_Add(row, stored);
    // Local_Radio_Add checks only row 0 itself, so every later row is switched to here.
    lastAddedLocalRadio->setChecked(true);
    return true;
}

void Workspace::onLocalConfigNamed(CustomLineEdit* editor)
{
    QString typed;
    if (!takeName(editor, ConfigNameRules::newLocalDefault(localConfigCount), "lineEdit", &typed))
        return;
    commitLocalName(typed);
    ui->PButton_Add->setEnabled(true);
}

void Workspace::daorutianjian(int flag)
{
    qDebug() << "daorutianjian";
    // Checked before the editor opens; commitLocalName repeats the check when the name commits.
    if (localConfigCount >= LocalConfigCapacity) {
        showReminder(Reminder::LimitReached);
        return;
    }
    ui->PButton_Add->setEnabled(false);
    CustomLineEdit* editor =
        openNameEditor(ui->verticalLayout, ConfigNameRules::importedLocalDefault(localConfigCount));
    connect(editor, &QLineEdit::editingFinished, this,
            [this, editor, flag] { onImportedLocalConfigNamed(editor, flag); });
    const QPointer<CustomLineEdit> later(editor);
    // Focus is set on the next event-loop turn. The QPointer skips it if the editor was deleted in
    // between.
    QTimer::singleShot(0, this, [later] {
        if (later)
            later->setFocus();
    });
    qDebug() << "focus:" << editor->hasFocus();
}

void Workspace::onImportedLocalConfigNamed(CustomLineEdit* editor, int flag)
{
    QString typed;
    if (!takeName(editor, QString(), nullptr, &typed))
        return;
    // An empty name cancels the import's new configuration.
    const bool made = !typed.isEmpty() && commitLocalName(typed);
    ui->PButton_Add->setEnabled(true);
    // workspace_finish fires only when a configuration was made and flag is 1; a cancel or a
    // refusal leaves the import unapplied.
    if (made && flag == 1)
        emit workspace_finish();
}

bool Workspace::roomForNewDeviceConfig(const char* caller, bool chooserOnThreeSlots)
{
    // Checked in order: no device (reminder), family still unknown (only logged, no reminder),
    // then the slot limit. At the limit, three-slot models open the chooser only when the caller
    // asks for it.
    if (sendEnabled.load() == 0) {
        showReminder(Reminder::NoDevice);
        return false;
    }
    if (!deviceFamilyKnown()) {
        // Until the device has announced its family there is nothing to add to.
        qDebug() << caller << "device family unknown";
        return false;
    }
    if (DeviceConfigList::limitReached()) {
        if (chooserOnThreeSlots && DeviceConfigList::threeSlotModel())
            runUserSlotChooser();
        else
            showReminder(Reminder::LimitReached);
        return false;
    }
    return true;
}

void Workspace::on_PButton_Add_2_clicked()
{
    qDebug() << "on_PButton_Add_2_clicked:" << sendEnabled.load();
    // Disabled during the check and enabled again on refusal. After success it stays disabled
    // until onDeviceConfigNamed runs.
    ui->PButton_Add_2->setEnabled(false);
    if (!roomForNewDeviceConfig("on_PButton_Add_2_clicked", true)) {
        ui->PButton_Add_2->setEnabled(true);
        return;
    }
    CustomLineEdit* editor =
        openNameEditor(ui->verticalLayout_2, ConfigNameRules::deviceDefault(device_config_count));
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] { onDeviceConfigNamed(editor); });
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setFocus();
}

bool Workspace::commitDeviceName(const QString& typed, bool imported)
{
    // Checked again now: the device may have gone, or another editor taken the last slot.
    if (!deviceFamilyKnown() || sendEnabled.load() == 0) {
        showReminder(Reminder::NoDevice);
        return false;
    }
    if (DeviceConfigList::limitReached()) {
        showReminder(Reminder::LimitReached);
        return false;
    }
    // s is the slot of the new configuration, read before any count moves. With 2 device
    // configurations, s is 2, the radio row is DeviceSelectionBase + 2, and the counts become 3
    // only after the send.
    const int s = device_config_count;
    const QString name = ConfigNameRules::unique(typed, ConfigNameRules::forNewDevice());
    if (!imported) {
        for (int slot = 0; slot < DeviceConfigCapacity; ++slot)
            qDebug() << "ABCD12345:" << (deviceConfigs[slot] ? deviceConfigs[slot]->config_name : QString());
    }
    qDebug() << "device_config_count:" << s;
    // Families that are not one-channel get the slot-flag signal on every path; one-channel
    // families get the name flag only when the name is not an import.
    if (!DeviceCaps::current().oneChannelFamily())
        emit send_ui_biaozhi2(s);
    else if (!imported)
        emit send_biaozhi_name(QStringLiteral("yyyy"));
    if (!Device_Radio_Add(DeviceSelectionBase + s, name))
        return false;
    // The device is switched to the new slot before its block arrives.
    if (lastAddedDeviceRadio)
        lastAddedDeviceRadio->setChecked(true);
    // Build comes before Send because Send transfers the block that Build prepares for this name.
    Device_Config_Build(name);
    Device_Config_Send();
    // The counts move only after a successful add and send; the early returns above leave them
    // unchanged.
    setDeviceConfigCounts(device_config_count + 1, device_config_count_R + 1);
    return true;
}

void Workspace::onDeviceConfigNamed(CustomLineEdit* editor)
{
    QString typed;
    if (!takeName(editor, ConfigNameRules::deviceDefault(device_config_count), "lineEdit:", &typed))
        return;
    commitDeviceName(typed, false);
    ui->PButton_Add_2->setEnabled(true);
}

void Workspace::daorutianjia2(int flag)
{
    qDebug() << "daorutianjia2" << sendEnabled.load();
    // The "+" button is not disabled here, and the limit always ends in a reminder, never in the
    // chooser.
    if (!roomForNewDeviceConfig("daorutianjia2", false))
        return;
    CustomLineEdit* editor =
        openNameEditor(ui->verticalLayout_2, ConfigNameRules::deviceDefault(device_config_count));
    connect(editor, &QLineEdit::editingFinished, this,
            [this, editor, flag] { onImportedDeviceConfigNamed2(editor, flag); });
    editor->setFocusPolicy(Qt::ClickFocus);
    const QPointer<CustomLineEdit> later(editor);
    QTimer::singleShot(0, this, [later] {
        if (later)
            later->setFocus();
    });
}

void Workspace::onImportedDeviceConfigNamed2(CustomLineEdit* editor, int flag)
{
    QString typed;
    if (!takeName(editor, ConfigNameRules::deviceDefault(device_config_count), "lineEdit:", &typed))
        return;
    if (commitDeviceName(typed, true) && flag == 1)
        emit workspace_finish();
}

void Workspace::Device_Radio_Config_Input(int index)
{
    qDebug() << "Device_Radio_Config_Input:" << index;
    // The device room is checked before the row index, so an out-of-range index after a refusal
    // still shows the reminder.
    if (!roomForNewDeviceConfig("Device_Radio_Config_Input", true))
        return;
    if (index < 0 || index >= localConfigCount)
        return;
    CustomLineEdit* editor =
        openNameEditor(ui->verticalLayout_2, ConfigNameRules::deviceDefault(device_config_count));
    // The editor follows its configuration, also when rows before it go meanwhile.
    const EqConfig* source = localConfigs[index];
    connect(editor, &QLineEdit::editingFinished, this,
            [this, editor, source] { onImportedDeviceConfigNamed(editor, rowOf(source)); });
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setFocus();
}

void Workspace::onImportedDeviceConfigNamed(CustomLineEdit* editor, int row)
{
    QString typed;
    if (!takeName(editor, QString(), nullptr, &typed))
        return;
    // An empty name cancels; so does the copied configuration's removal.
    if (typed.isEmpty() || row < 0 || row >= localConfigCount)
        return;
    // Checked again at commit time because the device or its free slots may have changed while the
    // editor was open.
    if (!deviceFamilyKnown() || sendEnabled.load() == 0) {
        showReminder(Reminder::NoDevice);
        return;
    }
    if (DeviceConfigList::limitReached()) {
        showReminder(Reminder::LimitReached);
        return;
    }
    const int s = device_config_count;
    const QString name = ConfigNameRules::unique(typed, ConfigNameRules::forCopyToDevice());
    // The device configuration is the active kind from now on (not while the
    // editor is open: it may still be cancelled).
    emit send_biaozhi_name(QStringLiteral("yyyy"));
    if (DeviceCaps::current().twoChannelFamily())
        emit send_ui_biaozhi2(s);
    // Here the block reaches the device before the switch to its slot.
    if (!Device_Radio_Import_Add(row, name))
        return;
    if (lastAddedDeviceRadio)
        lastAddedDeviceRadio->setChecked(true);
    setDeviceConfigCounts(device_config_count + 1, device_config_count_R + 1);
}

void Workspace::runUserSlotChooser()
{
    userSlotChooser->setWindowTitle(QStringLiteral("Kovalin"));
    // Each use starts unchosen: a close without a slot button chooses nothing.
    userSlotChooser->chosenSlot = CustomDialog::NoSlot;
    // A rejected dialog counts as NoSlot whatever chosenSlot holds, so only an accepted slot in
    // the range 0 to Slots - 1 copies the current bands.
    const int result = ModalSeam::exec(userSlotChooser);
    const int slot = result == QDialog::Accepted ? userSlotChooser->chosenSlot : int(CustomDialog::NoSlot);
    if (slot < 0 || slot >= UserSlotCopy::Slots) {
        userSlotChooser->close();
        return;
    }
    UserSlotCopy::copyCurrentInto(slot);
    // radio_Change follows the copy so that listeners reread the bands after the slot has taken
    // them.
    emit radio_Change();
}
