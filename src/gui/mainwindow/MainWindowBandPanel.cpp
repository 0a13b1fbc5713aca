// The band panel of the main window: which rows are in use, and filling every
// band widget from the table the channel mode selects.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceCommand.h"
#include "core/eq/BandPanelRules.h"
#include "core/eq/EqBandList.h"
#include "core/eq/EqUpload.h"
#include "core/model/DeviceState.h"
#include "core/model/FilterTypeTable.h"
#include "core/model/ValueEncodings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTextStream>

#include <cstdio>

namespace {

// Style sheet for the band enable boxes: a 22px indicator with one image when unchecked and
// another when checked. relayoutBandPanel applies it only when status_bar_value.eq_max_num is 0.
const char* const kNoEqEnableSheet =
    "QCheckBox::indicator{width: 22px;height: 22px;padding-top: 2px;padding-bottom: 2px;}"
    "QCheckBox::indicator:unchecked{image: url(\":ThirdPartyResources/images/unchecked_56.png\");}"
    "QCheckBox::indicator:checked{image: url(\":ThirdPartyResources/images/1-checked.png\");}";

// Formats a gain with one decimal and a "dB" suffix, e.g. 2 gives "2.0dB" and -1.5 gives "-1.5dB".
QString gainText(double gain)
{
    return QString::number(gain, 'f', 1) + QStringLiteral("dB");
}

} // namespace

void MainWindow::config_update_ui()
{
    // The hold is a scoped object, so it covers the relayout, the sync, and both recount calls
    // below, and ends when the method returns.
    const ResponseChart::Hold held(*chart);
    qDebug() << "123config_update_ui";
    const ActiveBandTable active = activeTable();
    const bool rightPath = active.channels == EditChannels::Second;
    relayoutBandPanel(*active.table, rightPath);
    // Only the second-channel path goes through deferCall. The first-channel and both-channel
    // paths fill the widgets and upload before update_EQ_NUM and CheckBox_Change_UI run.
    if (rightPath) {
        deferCall(&MainWindow::syncEqToUiAndDevice);
    } else {
        // In both-channel mode, band 1 of EQ_L is only logged here; the sync below is the same as
        // the first-channel path.
        if (active.channels == EditChannels::Both) {
            const BandRecord& band1 = *EQ_L[1];
            qDebug() << "cescesces" << band1.status << band1.center_frequency << band1.gain << band1.q;
        }
        syncEqToUiAndDevice();
    }
    update_EQ_NUM();
    CheckBox_Change_UI();
}

// Lays out the panel like config_update_ui, but always hands the widget fill to deferCall as
// applyEqToBandWidgets. That routine fills and releases sends without calling
// EqUpload::releaseAndUpload.
void MainWindow::config_update_ui2()
{
    const ResponseChart::Hold held(*chart);
    qDebug() << "123config_update_ui2";
    qDebug() << "qiehuan_EQ_config_Device_Update:1" << EQ_R[1]->q;
    const ActiveBandTable active = activeTable();
    const bool rightPath = active.channels == EditChannels::Second;
    // Both is tested first, so the tag is L+R, then R for the second channel, and L otherwise.
    const char* path = active.channels == EditChannels::Both ? "qiehuan_EQ_config_Device_Update:L+R"
                       : rightPath                           ? "qiehuan_EQ_config_Device_Update:R"
                                                             : "qiehuan_EQ_config_Device_Update:L";
    qDebug() << path << EQ_R[1]->q;
    relayoutBandPanel(*active.table, rightPath);
    deferCall(&MainWindow::applyEqToBandWidgets);
    update_EQ_NUM();
    CheckBox_Change_UI();
}

// Resets the eq number, bandsInUse and refreshCheckedCount to 0, then hides rows 3 and up. It
// scans the table to find the highest used band, and shows rows 1 through that band. The preamp
// entry, table[0], is not scanned.
void MainWindow::relayoutBandPanel(const BandTable& table, bool rightPath)
{
    if (rightPath)
        qDebug() << "ujinmhykh";

    chart->redrawBandLayers();

    DeviceState::setEqNum(0);
    setBandsInUse(0);
    setRefreshCheckedCount(0);
    hideBandRows();

    for (int band = 1; band <= BandCount; ++band) {
        BandRecord& record = *table[band];
        // The last band is overwritten with DefaultBandRecord on every relayout. Its blank and
        // used checks therefore always see the default record, never what was stored there.
        if (band == BandCount)
            record = DefaultBandRecord;
        QComboBox* caption = ui->bandRow(band).captionCombo;
        // A blank band keeps its caption combo editable and leaves bandsInUse unchanged.
        if (isBlankBand(record)) {
            caption->setEnabled(true);
            continue;
        }
        caption->setEnabled(false);
        if (rightPath && (band <= 2 || !bandCountsAsUsed(band, record)))
            qDebug() << "测试测试测试测试";
        // Bands rise, so bandsInUse ends as the highest used band number, not a count. If bands 1,
        // 2 and 5 are used it becomes 5, and rows 3 and 4 are shown even if blank.
        if (bandCountsAsUsed(band, record))
            setBandsInUse(band);
    }

    // Never fewer rows than MinBandsInUse, even when the table is all blank.
    setBandsInUse(qMax(bandsInUse, MinBandsInUse));
    // setBandEnabled shows each row and tallies its checked enable box into refreshCheckedCount,
    // which was zeroed above.
    for (int band = 1; band <= bandsInUse; ++band)
        setBandEnabled(band);
    if (bandsInUse < MaxBandsInUse)
        ui->PButton_AddEQ->show();

    // The list covers each of the eleven rows once; the order only changes the sequence of restyle
    // calls.
    if (status_bar_value.eq_max_num == 0) {
        for (int band : {1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11})
            restyle(ui->bandRow(band).enableBox, QString::fromLatin1(kNoEqEnableSheet));
    }

    chart->drawCombinedResponse();

    // Runs last, so for a locked format every enable box is enabled, including those in rows
    // hidden above.
    if (isLockedFormat(status_bar_value.audio_code, status_bar_value.sampling_rate)) {
        for (int band = 1; band <= BandCount; ++band)
            ui->bandRow(band).enableBox->setEnabled(true);
    }
}

// The radio index is ignored; any change relays out the panel from the table activeTable selects.
void MainWindow::onDeviceRadioChange(int)
{
    config_update_ui();
}

void MainWindow::releaseSends()
{
    DeviceState::releaseSends();
}

// table[0] drives the separate checkBox. Any nonzero status checks a box, not just 1.
void MainWindow::fillEnableBoxes(const BandTable& table)
{
    ui->checkBox->setChecked(table[0]->status != 0);
    for (int band = 1; band <= BandCount; ++band)
        ui->bandRow(band).enableBox->setChecked(table[band]->status != 0);
}

void MainWindow::fillTypeCombos(const BandTable& table)
{
    for (int band = 1; band <= BandCount; ++band)
        ui->bandRow(band).typeCombo->setCurrentIndex(FilterTypeTable::indexOf(table[band]->type));
}

// The preamp knob takes gain times 20, truncated toward zero by int(), e.g. -3.5 dB gives -70.
void MainWindow::fillPreampKnob(const BandTable& table)
{
    ui->gbox1_BL1->setValue(int(table[0]->gain * 20.0));
}

// Gain knobs take gain times 2, e.g. 4.5 dB gives 9.0. The Q field shows four decimals. The Q knob
// index comes from q times 10000, truncated, e.g. 1.5 gives 15000 before qToIndex.
void MainWindow::fillBandKnobsAndTexts(const BandTable& table)
{
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        const BandRecord& record = *table[band];
        row.freqEdit->setText(QString::number(record.center_frequency) + QStringLiteral("Hz"));
        row.freqKnob->Line_setValue(freqToIndex(record.center_frequency));
        row.gainKnob->setValue(double(table[band]->gain * 2.0));
        row.qEdit->setText(QString::number(record.q, 'f', 4));
        row.qKnob->Q_setValue(qToIndex(int(record.q * 10000.0)));
    }
}

void MainWindow::fillGainTexts(const BandTable& table)
{
    ui->gbox1_lineEdit->setText(gainText(table[0]->gain));
    for (int band = 1; band <= BandCount; ++band)
        ui->bandRow(band).gainEdit->setText(gainText(table[band]->gain));
}

// Takes the send hold and does not release it. The caller must end with releaseSends or
// EqUpload::releaseAndUpload. callTypeSlots runs before the knobs and texts, so the values written
// after it are the ones left in the widgets.
void MainWindow::fillBandWidgetsHeld(const BandTable& table)
{
    EqUpload::holdSends();
    fillEnableBoxes(table);
    fillTypeCombos(table);
    fillPreampKnob(table);
    callTypeSlots(table);
    fillBandKnobsAndTexts(table);
    fillGainTexts(table);
}

// Counts into the eq number only bands whose status is exactly 1 and whose row Is_Show_EQ_ui
// reports visible. A status of 2 would check a box in fillEnableBoxes but not be counted here.
// Unlike fillBandWidgetsHeld, the chart is drawn before callTypeSlots.
void MainWindow::refreshBandWidgets()
{
    const ResponseChart::Hold held(*chart);
    const BandTable& table = *activeTable().table;
    EqUpload::holdSends();
    DeviceState::setEqNum(0);
    for (int band = 1; band <= BandCount; ++band) {
        if (table[band]->status == 1 && Is_Show_EQ_ui(band))
            DeviceState::setEqNum(status_bar_value.eq_num + 1);
    }
    showEqNum(status_bar_value.eq_num);
    fillEnableBoxes(table);
    fillTypeCombos(table);
    fillPreampKnob(table);
    fillBandKnobsAndTexts(table);
    fillGainTexts(table);
    chart->drawCombinedResponse();
    callTypeSlots(table);
    releaseSends();
}

// Fills every band widget from the active table, then releases sends with no upload.
void MainWindow::applyEqToBandWidgets()
{
    const ResponseChart::Hold held(*chart);
    const BandTable& table = *activeTable().table;
    fillBandWidgetsHeld(table);
    releaseSends();
}

void MainWindow::syncEqToUiAndDevice()
{
    uploadWholeEq(false);
}

// Fills the widgets under a send hold. releaseAndUpload ends that hold and sends to the active
// channels: every register when everyRegister is true, otherwise chosen by status.
void MainWindow::uploadWholeEq(bool everyRegister)
{
    const ResponseChart::Hold held(*chart);
    const ActiveBandTable active = activeTable();
    const BandTable& table = *active.table;
    fillBandWidgetsHeld(table);
    EqUpload::releaseAndUpload(active.channels,
                               everyRegister ? EqUpload::Registers::All : EqUpload::Registers::ByStatus);
}

void MainWindow::update_EQ_NUM()
{
    const ActiveBandTable active = activeTable();
    // EqBandList limits the count to the first bandsInUse bands, so enabled bands in hidden rows
    // past that are not counted.
    const int count = EqBandList::countEnabledBands(*active.table, bandsInUse);
    DeviceState::setEqNum(count);
    showEqNum(count);
    qDebug() << (active.channels == EditChannels::Second ? "update_EQ_NUMyou()" : "update_EQ_NUM+()")
             << count;
}

bool MainWindow::isBandChecked(int band) const
{
    const BandRowWidgets row = ui->bandRow(band);
    // A row without an enable box reads as unchecked.
    return row.enableBox && row.enableBox->isChecked();
}

void MainWindow::hideBandRows()
{
    // Rows 1 and 2 are never hidden here.
    for (int band = 3; band <= BandCount; ++band)
        ui->bandRow(band).row->hide();
}

void MainWindow::showRowOf(int band)
{
    if (QGroupBox* row = ui->bandRow(band).row)
        row->show();
    // Every call resets groupBox_23: hidden when band equals MaxBandsInUse, shown for any other
    // band.
    ui->groupBox_23->setVisible(band != MaxBandsInUse);
}

// The eq number is only ever raised here. With eq_num 0 after the reset and checked rows 1 to 3,
// it goes 1, 2, 3, while an unchecked row leaves it where it is.
void MainWindow::setBandEnabled(int band)
{
    showRowOf(band);
    if (isBandChecked(band))
        setRefreshCheckedCount(refreshCheckedCount + 1);
    if (refreshCheckedCount >= status_bar_value.eq_num)
        DeviceState::setEqNum(refreshCheckedCount);
    showEqNum(status_bar_value.eq_num);
}

void MainWindow::showBandRow(int band)
{
    showRowOf(band);
    // Adds one to the current eq number when this band's box is checked, then shows and stores the
    // sum.
    const int count = status_bar_value.eq_num + (isBandChecked(band) ? 1 : 0);
    showEqNum(count);
    DeviceState::setEqNum(count);
}

void MainWindow::hideBandRow(int band)
{
    // Bands 1 to 10 hide their row and show groupBox_23. Band BandCount only hides groupBox_22 and
    // leaves its row. A band of 0 or less only shows groupBox_23. Any other value changes nothing.
    if (band >= 1 && band <= 10) {
        ui->bandRow(band).row->hide();
        ui->groupBox_23->show();
    } else if (band == BandCount) {
        ui->groupBox_22->hide();
    } else if (band <= 0) {
        ui->groupBox_23->show();
    }
}

bool MainWindow::Is_Show_EQ_ui(int band)
{
    QGroupBox* row = ui->bandRow(band).row;
    if (!row)
        return false;
    // isVisible is false while any parent widget is hidden, so a row inside a hidden window reads
    // as not shown.
    const bool shown = row->isVisible();
    if (band == 1 && shown)
        qDebug() << "Is_Show_EQ_uiIs_Show_EQ_ui";
    return shown;
}

void MainWindow::checkclicked()
{
    // config_update_ui already ends with update_EQ_NUM, so this repeats the count after it.
    config_update_ui();
    update_EQ_NUM();
}
