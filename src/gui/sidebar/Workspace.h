#pragma once

#include "gui/sidebar/Ui_Workspace.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomDialog;
class CustomLineEdit;
class CustomRadioButton;
class CustomRadioButtonDevice;
class QRadioButton;
class QVBoxLayout;

// The preset sidebar: "Local Config" and "User Config", one radio per
// configuration; checking a radio switches the current band tables to it.
class Workspace : public QWidget
{
    Q_OBJECT
public:
    // `name` and `styleSheet`, when given, are the sidebar's own from the
    // start (the sheet in place of the form's): every row and frame is then
    // styled once, under them, instead of again when they are set later.
    explicit Workspace(QWidget* parent = nullptr, const QString& name = QString(),
                       const QString& styleSheet = QString());
    ~Workspace() override;

    Ui_Workspace* ui = nullptr;
    // The user-slot chooser of the three-slot models, shown for each use.
    CustomDialog* userSlotChooser = nullptr;
    // The name editor of a new local configuration while it is open.
    QPointer<CustomLineEdit> localNameEditor;

    // Every configuration radio's style sheet.
    static QString radioStyleSheet();

    // The local radios in row order.
    const QList<CustomRadioButton*>& localRadios() const { return localRadioList; }
    CustomRadioButton* lastAddedLocalRadio = nullptr;
    // The radios of the device's configurations in slot order, and of its
    // factory presets (slots 5..9).
    const QList<CustomRadioButtonDevice*>& deviceRadios() const { return deviceRadioList; }
    const QList<CustomRadioButtonDevice*>& factoryRadios() const { return factoryRadioList; }
    QPointer<CustomRadioButtonDevice> lastAddedDeviceRadio;

    // Adds the radio of local row `row`; row 0 is checked at once, which switches to it.
    void Local_Radio_Add(int row, const QString& name);

    // A radio for a new device configuration in slot row - 100, its records a
    // copy of the current band tables. Refused (false, nothing changed) when
    // the device has no room for it.
    bool Device_Radio_Add(int row, const QString& name);
    // A radio for local row `row` copied into the next device slot; its block
    // goes to the device. Refused (false) when the device has no room for it.
    bool Device_Radio_Import_Add(int row, const QString& name);

    // Open name editors name nothing any more: the window is going, and its
    // focus leaving an editor must not make a configuration.
    void dropNameEditors();

    // The block of the current family for a configuration being added (the
    // store rows just behind the listed ones), for one being saved, and its
    // add transfer.
    void Device_Config_Build(QString name);
    void EQ_Device_Config_Save(int index);
    void Device_Config_Send();

signals:
    void radio_Change();
    void radio_Change2();
    void device_radio_Change(int index);
    void send_ui_biaozhi(int index, QString str);
    void send_radio_name(int index, QString str);
    void send_device_name(QString str);
    void send_remove_index(int index);
    void send_ui_biaozhi2(int index);
    void send_ui_biaozhi3(int index);
    void send_biaozhi_name(QString str);
    void send_radio_name2();
    void qiehuan_radio_Change(int index);
    void qiehuan_radio_Change2(int index);
    void send_device_name_2(QString str);
    void workspace_mute(int xxx);
    void workspace_finish();

public slots:
    void Language_Change_WorkSpaceUi();

    // The "+" buttons: a name editor for a new local or device configuration,
    // a copy of the current bands. The device's needs a device with room for
    // another; a three-slot model at its limit opens the user-slot chooser.
    void on_PButton_Add_clicked();
    void on_PButton_Add_2_clicked();
    // "New Configuration" of a filter import: the same editors; once the new
    // configuration is selected, workspace_finish (flag 1) applies the file.
    void daorutianjian(int flag);
    void daorutianjia2(int flag);

    // "Store to device" on a local radio: a name editor for a copy of local
    // row `index` as a new device configuration, or the user-slot chooser.
    void Device_Radio_Config_Input(int index);

    // The name commits, once per editor (Return, Enter or the focus leaving
    // it; for a new local configuration also a press elsewhere in the sidebar).
    void onLocalConfigNamed(CustomLineEdit* editor);
    void onImportedLocalConfigNamed(CustomLineEdit* editor, int flag);
    void onDeviceConfigNamed(CustomLineEdit* editor);
    void onImportedDeviceConfigNamed2(CustomLineEdit* editor, int flag);
    // `row` is the copied local configuration's row at commit time, -1 once it is gone.
    void onImportedDeviceConfigNamed(CustomLineEdit* editor, int row);

    // The User Config list.
    void Device_Radio_Init();
    void Device_Radio_Default_Init();
    void Device_Config_Clear();
    void set_PButton_Add_2_Enabled(bool enabled);

    // Saving, renaming and deleting device configurations.
    void Device_Config_Save(int index);
    void configrename(int index, QString configname);
    void Device_Radio_Remove(int index);
    void Local_Radio_Remove(int index);

    // Switching.
    void onLocalRadioToggled(bool checked);
    void onDeviceRadioToggled(bool checked);
    void Receive_Toggle_Update(bool checked);
    void Receive_Toggle_Update2(bool checked);
    void EQ_config_Device_Update(int index);
    void qiehuan_EQ_config_Device_Update(int index);
    void Device_select_Init(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Reminder
    {
        NoDevice,
        LimitReached,
    };
    // The warning box with one "OK", in the interface language.
    void showReminder(Reminder which);
    // After the device went with its selected configuration: the local
    // configuration used last (else the first) is selected as by a click.
    void selectLocalAfterDevice();
    // The sidebar's inline name editor at the end of `list`, holding `text`.
    CustomLineEdit* openNameEditor(QVBoxLayout* list, const QString& text);
    // True the first time only: the editor's commit runs once, however it came.
    bool takeEditor(CustomLineEdit* editor);
    void closeEditor(CustomLineEdit* editor);
    // Takes a committed editor's name (`fallback` when left empty), logs it
    // and closes the editor; false when it was committed before.
    bool takeName(CustomLineEdit* editor, const QString& fallback, const char* logLabel, QString* name);
    // Whether a new device configuration may be named now; says why not (the
    // three-slot models offer their chooser at the limit where asked).
    bool roomForNewDeviceConfig(const char* caller, bool chooserOnThreeSlots);
    // The device's family is known (it decides the block and the lists).
    bool deviceFamilyKnown() const;
    // A new local configuration named `typed`, made unique, selected. False
    // (a reminder shown, nothing made) when the local stores are full.
    bool commitLocalName(const QString& typed);
    // A new device configuration in the next slot, selected and sent. False
    // (a reminder shown, nothing made) without a device or without room.
    bool commitDeviceName(const QString& typed, bool imported);
    // The three user slots' chooser; the chosen one takes the current bands.
    void runUserSlotChooser();

    // The previous configuration goes back to its store before the tables move on.
    void writeBackPrevious(int previous);
    // The two-stage device switch, up to the emission of qiehuan_radio_Change2.
    void twoStageSwitch(bool checked, bool storePrevious, const char* label);
    // Selects the configuration the device reports as its own.
    void checkAsReported(QRadioButton* radio);

    // A device radio with the sidebar's look, its object name and its menu's
    // signals connected.
    CustomRadioButtonDevice* newDeviceRadio(int slot);
    // The radio's text: fitted to its width when named, every "&" shown.
    void setDeviceRadioText(CustomRadioButtonDevice* radio, const QString& label, bool fit);
    // Rows of the User Config list: the header, the factory presets, then the
    // device's configurations in slot order.
    void placeDeviceRadio(CustomRadioButtonDevice* radio);
    void dropRadio(QRadioButton* radio);
    void clearDeviceRadios();
    // Refusal of a delete: the counts go back to the radios listed.
    void restoreDeviceCounts();
    // Room for slot `slot` of a new configuration.
    bool deviceSlotFree(int slot) const;

    QList<CustomRadioButton*> localRadioList;
    QList<CustomRadioButtonDevice*> deviceRadioList;
    QList<CustomRadioButtonDevice*> factoryRadioList;
};

// The sidebar's start-up task: binds the current band tables to local row 0,
// giving its records the default values when no local configuration was loaded.
void initDefaultBands();
