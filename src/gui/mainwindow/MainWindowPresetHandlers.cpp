// The main window's side of a preset switch: the kind of the active
// configuration, and the read-only look of the built-in device presets.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceConversation.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"

#include <QComboBox>
#include <QDebug>

namespace {

// The locked look of the enable boxes. Its sizes and padding match the unlocked sheet, so a switch
// between the two changes only the indicator pictures.
const char* const kLockedEnableSheet =
    " QCheckBox::indicator {  width: 22px;   height: 22px;padding-top: 2px; padding-bottom: 2px;} "
    "QCheckBox::indicator:unchecked {    image: url(:ThirdPartyResources/images/2-unchecked.png);  }  "
    "QCheckBox::indicator:checked {    image: url(:ThirdPartyResources/images/2-checked.png);  }";

// The editable look, which lockBandPanel picks when locked is false.
const char* const kUnlockedEnableSheet =
    " QCheckBox::indicator {  width: 22px;   height: 22px;padding-top: 2px; padding-bottom: 2px;} "
    "QCheckBox::indicator:unchecked {    image: url(:ThirdPartyResources/images/1-unchecked.png);  }  "
    "QCheckBox::indicator:checked {    image: url(:ThirdPartyResources/images/1-checked.png);  }";

} // namespace

// Every preset switch set the enable boxes' sheet again, and each parse loaded
// their indicator images anew: the memory grew with every switch.
void MainWindow::restyle(QWidget* widget, const QString& sheet)
{
    // When the text is equal the widget is left alone, so only a real change between locked and
    // unlocked makes the sheet parse again.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Connections in both directions: the window's signals drive the sidebar's device configuration
// list, and the sidebar's selection signals come back to the recive_ slots. Qt connections add up,
// so calling this twice would make each of these signals, and those that
// connectCurveImportToSidebar connects, reach its receiver twice.
void MainWindow::connectSidebar()
{
    Workspace* sidebar = ui->widget;
    connect(this, &MainWindow::device_config_upload, sidebar, &Workspace::Device_Radio_Init);
    connect(this, &MainWindow::moren_device_config_upload, sidebar, &Workspace::Device_Radio_Default_Init);
    connect(this, &MainWindow::device_config_clear, sidebar, &Workspace::Device_Config_Clear);
    connect(this, &MainWindow::close_device_save_config, sidebar, &Workspace::Device_Config_Save);
    connect(this, &MainWindow::device_select_upload, sidebar, &Workspace::Device_select_Init);
    connect(sidebar, &Workspace::send_ui_biaozhi, this, &MainWindow::recive_ui_biaozhi);
    connect(sidebar, &Workspace::send_ui_biaozhi2, this, &MainWindow::recive_ui_biaozhi2);
    connect(sidebar, &Workspace::send_ui_biaozhi3, this, &MainWindow::recive_ui_biaozhi3);
    connect(sidebar, &Workspace::send_radio_name, this, &MainWindow::recive_radio_name);
    connect(sidebar, &Workspace::send_radio_name2, this, &MainWindow::recive_radio_name2);
    connect(sidebar, &Workspace::send_device_name, this, &MainWindow::recive_device_name);
    connect(sidebar, &Workspace::send_device_name_2, this, &MainWindow::recive_device_name_2);
    connect(sidebar, &Workspace::send_remove_index, this, &MainWindow::recive_remove_index);
    connect(sidebar, &Workspace::send_biaozhi_name, this, &MainWindow::recive_biaozhi_name);
    connectCurveImportToSidebar();
}

void MainWindow::recive_biaozhi_name(QString str)
{
    qDebug() << "recive_biaozhi_name:old_biaozhi_name" << str;
    // The sidebar's string becomes the active configuration kind as it is; both debug lines print
    // the argument.
    setActiveConfigurationKind(str);
    qDebug() << "recive_biaozhi_name:biaozhi_name" << str;
}

void MainWindow::recive_device_name_2(QString str)
{
    setActiveConfigurationKind(str);
}

// Picking a device configuration always sets the kind "yyyy", the value importFilters checks
// before it emits send_tianjia2.
void MainWindow::recive_device_name(QString name)
{
    setActiveConfigurationKind(QStringLiteral("yyyy"));
    setSelectedDeviceConfigName(name);
    qDebug() << "recive_device_name:" << name;
    // The panel stays editable only when both checks are false: the preset is not locked and the
    // format allows the equalizer.
    lockBandPanel(isPresetLocked() || formatLocksPanel());
}

void MainWindow::recive_radio_name2()
{
    // The preset lock is not checked here; only the format decides whether the panel is locked.
    lockBandPanel(formatLocksPanel());
}

// Without a device conversation the format never locks the panel.
bool MainWindow::formatLocksPanel() const
{
    // A format the equalizer cannot work at keeps the panel locked whatever is selected.
    return deviceConversation && deviceConversation->dispatcher()->bandPanelLocked();
}

void MainWindow::lockBandPanel(bool locked)
{
    if (locked) {
        // The read-only panel shows the left table's switches: index 0 is the preamp, and indices
        // 1 to BandCount are the bands.
        ui->checkBox->setChecked(EQ_L[0]->status != 0);
        for (int band = 1; band <= BandCount; ++band)
            ui->bandRow(band).enableBox->setChecked(EQ_L[band]->status != 0);
    } else {
        // Unlocking also sets the equalizer's band limit to 10 through DeviceState.
        DeviceState::setEqMaxNum(10);
    }
    const bool enable = !locked;
    // Latin-1 is enough here because both sheets hold only ASCII text.
    const QString sheet = QString::fromLatin1(locked ? kLockedEnableSheet : kUnlockedEnableSheet);
    ui->checkBox->setEnabled(enable);
    restyle(ui->checkBox, sheet);
    ui->gbox1_BL1->setEnabled(enable);
    ui->gbox1_lineEdit->setEnabled(enable);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        row.enableBox->setEnabled(enable);
        restyle(row.enableBox, sheet);
        row.typeCombo->setEnabled(enable);
        row.captionCombo->setEnabled(enable);
        row.freqEdit->setEnabled(enable);
        row.gainEdit->setEnabled(enable);
        row.qEdit->setEnabled(enable);
        row.removeButton->setEnabled(enable);
        // true lets the mouse turn the knob
        row.freqKnob->setMouse_Disabled(enable);
        row.gainKnob->setMouse_Disabled(enable);
        row.qKnob->setMouse_Disabled(enable);
        // Locked, the gain field cannot take the focus, so no key reaches it; unlocked, it takes
        // the focus only on a click.
        row.gainEdit->setFocusPolicy(locked ? Qt::NoFocus : Qt::ClickFocus);
    }
    // With Add off as well, nothing in the panel can change a locked preset's bands.
    ui->PButton_AddEQ->setEnabled(enable);
}
