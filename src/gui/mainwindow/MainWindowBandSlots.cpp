// The band editor of the main window: the slots of the preamp row and the
// eleven band rows, adding, removing and resetting bands, and the clear-all
// push. Every named band slot (MainWindowBandSlotForwards.cpp) forwards to one
// routine per kind of control; the routines find the row's widgets in the band
// row table of the form and leave the record changes and the frames to the
// widget-free band editor.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/BandEditRows.h"
#include "core/eq/BandEditor.h"
#include "core/eq/BandEnableSwitch.h"
#include "core/eq/BandPanelRules.h"
#include "core/eq/EqBandList.h"
#include "core/model/DeviceState.h"
#include "core/model/FilterTypeTable.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

// Style sheet for a row's gain caption and gain field when the chosen filter type makes the gain
// inactive. typeChosen applies kActiveGainSheet when the gain becomes active again.
const char* const kInactiveGainSheet = "color:rgb(56,56,56);";
// Percent colours for the gain knob. typeChosen sets the first for the Active look and the second
// for the Inactive look; the Unchanged look keeps whatever colour the knob already has.
const QColor kActiveKnobColour(216, 216, 216, 255);
const QColor kInactiveKnobColour(100, 100, 100, 255);

// Takes the focus from a field whose editing has finished. Losing the focus
// would report the end of editing once more and run the field's edit twice.
void dropFocus(CustomLineEdit* edit)
{
    // The blocker stops the field's signals until this function returns, so the focus loss caused
    // by clearFocus emits nothing the connected slot could receive.
    const QSignalBlocker quiet(edit);
    edit->clearFocus();
}

} // namespace

// ---- Connections ----

// The named knob, field and type slots of one band row, for the connections
// and the refreshes' direct type calls.
struct MainWindow::BandRowSlots
{
    // Knob slots take the knob's new value. Field slots take no argument and read the field's text
    // themselves. The type slot takes the combo index.
    void (MainWindow::*frequencyKnob)(int);
    void (MainWindow::*gainKnob)(int);
    void (MainWindow::*qKnob)(int);
    void (MainWindow::*frequencyField)();
    void (MainWindow::*gainField)();
    void (MainWindow::*qField)();
    void (MainWindow::*type)(int);
};

// Valid bands are 1 to BandCount. The preamp row is not in this table; its slots are connected by
// name in connectBandRowSignals. The table is built once, on the first call. Example: band 3 gives
// table[2], which holds the setgb4_* slots and set_cb3_type, so each band's knob and field slot
// names are one higher than the band.
const MainWindow::BandRowSlots& MainWindow::rowSlots(int band)
{
    // Band n at n - 1.
    static const BandRowSlots table[BandCount] = {
        {&MainWindow::setgb2_l1_Value, &MainWindow::setgb2_l2_Value, &MainWindow::setgb2_l3_Value,
         &MainWindow::setgb2_bl1_Value, &MainWindow::setgb2_bl2_Value, &MainWindow::setgb2_bl3_Value,
         &MainWindow::set_cb1_type},
        {&MainWindow::setgb3_l1_Value, &MainWindow::setgb3_l2_Value, &MainWindow::setgb3_l3_Value,
         &MainWindow::setgb3_bl1_Value, &MainWindow::setgb3_bl2_Value, &MainWindow::setgb3_bl3_Value,
         &MainWindow::set_cb2_type},
        {&MainWindow::setgb4_l1_Value, &MainWindow::setgb4_l2_Value, &MainWindow::setgb4_l3_Value,
         &MainWindow::setgb4_bl1_Value, &MainWindow::setgb4_bl2_Value, &MainWindow::setgb4_bl3_Value,
         &MainWindow::set_cb3_type},
        {&MainWindow::setgb5_l1_Value, &MainWindow::setgb5_l2_Value, &MainWindow::setgb5_l3_Value,
         &MainWindow::setgb5_bl1_Value, &MainWindow::setgb5_bl2_Value, &MainWindow::setgb5_bl3_Value,
         &MainWindow::set_cb4_type},
        {&MainWindow::setgb6_l1_Value, &MainWindow::setgb6_l2_Value, &MainWindow::setgb6_l3_Value,
         &MainWindow::setgb6_bl1_Value, &MainWindow::setgb6_bl2_Value, &MainWindow::setgb6_bl3_Value,
         &MainWindow::set_cb5_type},
        {&MainWindow::setgb7_l1_Value, &MainWindow::setgb7_l2_Value, &MainWindow::setgb7_l3_Value,
         &MainWindow::setgb7_bl1_Value, &MainWindow::setgb7_bl2_Value, &MainWindow::setgb7_bl3_Value,
         &MainWindow::set_cb6_type},
        {&MainWindow::setgb8_l1_Value, &MainWindow::setgb8_l2_Value, &MainWindow::setgb8_l3_Value,
         &MainWindow::setgb8_bl1_Value, &MainWindow::setgb8_bl2_Value, &MainWindow::setgb8_bl3_Value,
         &MainWindow::set_cb7_type},
        {&MainWindow::setgb9_l1_Value, &MainWindow::setgb9_l2_Value, &MainWindow::setgb9_l3_Value,
         &MainWindow::setgb9_bl1_Value, &MainWindow::setgb9_bl2_Value, &MainWindow::setgb9_bl3_Value,
         &MainWindow::set_cb8_type},
        {&MainWindow::setgb10_l1_Value, &MainWindow::setgb10_l2_Value, &MainWindow::setgb10_l3_Value,
         &MainWindow::setgb10_bl1_Value, &MainWindow::setgb10_bl2_Value, &MainWindow::setgb10_bl3_Value,
         &MainWindow::set_cb9_type},
        {&MainWindow::setgb11_l1_Value, &MainWindow::setgb11_l2_Value, &MainWindow::setgb11_l3_Value,
         &MainWindow::setgb11_bl1_Value, &MainWindow::setgb11_bl2_Value, &MainWindow::setgb11_bl3_Value,
         &MainWindow::set_cb10_type},
        {&MainWindow::setgb12_l1_Value, &MainWindow::setgb12_l2_Value, &MainWindow::setgb12_l3_Value,
         &MainWindow::setgb12_bl1_Value, &MainWindow::setgb12_bl2_Value, &MainWindow::setgb12_bl3_Value,
         &MainWindow::set_cb11_type},
    };
    return table[band - 1];
}

// Each pass fetches the row's widgets again from ui->bandRow. The signal pointers must match each
// widget's class: Balance2 for frequency, Balance1 for gain, Balance for Q. Qt keeps every connect
// call as a separate connection, so calling this twice makes each slot run twice per change.
void MainWindow::connectBandRowSignals()
{
    // Knobs first (preamp, then each band's frequency, gain, Q), then the
    // fields in the same order, then the type combos; all direct.
    connect(ui->gbox1_BL1, &Balance1::valueChanged, this, &MainWindow::setgb1_l1_Value);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        const BandRowSlots& named = rowSlots(band);
        connect(row.freqKnob, &Balance2::valueChanged, this, named.frequencyKnob);
        connect(row.gainKnob, &Balance1::valueChanged, this, named.gainKnob);
        connect(row.qKnob, &Balance::valueChanged, this, named.qKnob);
    }
    connect(ui->gbox1_lineEdit, &CustomLineEdit::editingFinished, this, &MainWindow::setgb1_bl1_Value);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        const BandRowSlots& named = rowSlots(band);
        connect(row.freqEdit, &CustomLineEdit::editingFinished, this, named.frequencyField);
        connect(row.gainEdit, &CustomLineEdit::editingFinished, this, named.gainField);
        connect(row.qEdit, &CustomLineEdit::editingFinished, this, named.qField);
    }
    for (int band = 1; band <= BandCount; ++band) {
        // QOverload selects the int overload of currentIndexChanged. That signal also fires for
        // indexes set by code, not only for user choices.
        connect(ui->bandRow(band).typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                rowSlots(band).type);
    }
}

// ---- One routine per kind of control ----

void MainWindow::frequencyKnobMoved(int band, int value)
{
    const BandRowWidgets row = ui->bandRow(band);
    // BandEditor turns the knob value into the field text for this band of the active table. The
    // chart then redraws just this band.
    row.freqEdit->setText(BandEditor::frequencyKnobChanged(activeTable(), band, value));
    chart->bandEdited(band);
}

void MainWindow::frequencyFieldFinished(int band)
{
    const BandRowWidgets row = ui->bandRow(band);
    // The typed text is read before the focus is dropped. The field is then overwritten with the
    // editor's result text, and the knob is moved to the matching position.
    const QString typed = row.freqEdit->text();
    dropFocus(row.freqEdit);
    const BandEditor::FieldResult result = BandEditor::frequencyTextFinished(activeTable(), band, typed);
    row.freqEdit->setText(result.text);
    row.freqKnob->Line_setValue(result.knobPosition);
    chart->bandEdited(band);
}

void MainWindow::gainKnobMoved(int band, int value)
{
    const BandRowWidgets row = ui->bandRow(band);
    // knobSetByField tells the editor whether the knob was moved by hand or by gainFieldFinished,
    // which raises the flag only around its own setValue call.
    row.gainEdit->setText(BandEditor::gainKnobChanged(activeTable(), band, value, knobSetByField));
    chart->bandEdited(band);
}

void MainWindow::gainFieldFinished(int band)
{
    const BandRowWidgets row = ui->bandRow(band);
    const ActiveBandTable active = activeTable();
    // The text is parsed in the active table's gain unit. If it is not a number, the field gets
    // back the band's current gain text, and the knob, record and chart are left untouched.
    const BandEditor::GainEntry entry = BandEditor::gainEntry(active.gainUnit, row.gainEdit->text());
    dropFocus(row.gainEdit);
    if (!entry.isNumber) {
        row.gainEdit->setText(BandEditor::shownGainText(activeTable(), band));
        return;
    }
    // The knob's own edit runs (and sends) inside this call.
    {
        // The rollback restores the flag's previous value when the block ends, rather than forcing
        // it to false. setValue emits valueChanged directly, so gainKnobMoved runs inside this
        // block with the flag raised.
        const QScopedValueRollback<bool> byField(knobSetByField, true);
        row.gainKnob->setValue(entry.knobValue);
    }
    // This must come after setValue, because gainKnobMoved has just written its own text into this
    // field. The parsed entry's text replaces it.
    row.gainEdit->setText(entry.text);
    row.gainKnob->Line_setValue(entry.knobPosition);
    BandEditor::gainTextFinished(active, band, entry);
    // All response curves are refreshed here, not only this band's layer as the knob routines do.
    chart->refreshResponseCurves();
}

void MainWindow::qKnobMoved(int band, int value)
{
    const BandRowWidgets row = ui->bandRow(band);
    row.qEdit->setText(BandEditor::qKnobChanged(activeTable(), band, value));
    chart->bandEdited(band);
}

void MainWindow::qFieldFinished(int band)
{
    const BandRowWidgets row = ui->bandRow(band);
    const QString typed = row.qEdit->text();
    dropFocus(row.qEdit);
    // Unlike the frequency field, this redraws the band before moving the knob, and it moves the
    // knob with Q_setValue.
    const BandEditor::FieldResult result = BandEditor::qTextFinished(activeTable(), band, typed);
    row.qEdit->setText(result.text);
    chart->bandEdited(band);
    row.qKnob->Q_setValue(result.knobPosition);
}

void MainWindow::typeChosen(int band, int index)
{
    const ActiveBandTable active = activeTable();
    const BandRowWidgets row = ui->bandRow(band);
    // When touchesRow is false, no row widget changes, but the band is still redrawn and its type
    // is still sent.
    const BandEditor::TypeRowStep step = BandEditor::chooseType(active, band, index);
    if (step.touchesRow) {
        row.captionCombo->setCurrentIndex(step.captionIndex);
        switch (step.look) {
        case BandEditor::GainLook::Active:
            row.gainKnob->setDisabled(false);
            row.gainEdit->setEnabled(step.gainFieldEnabled);
            row.gainKnob->setPercentColor(kActiveKnobColour);
            restyle(row.gainCaption, QString::fromLatin1(kActiveGainSheet));
            restyle(row.gainEdit, QString::fromLatin1(kActiveGainSheet));
            break;
        case BandEditor::GainLook::Inactive:
            restyle(row.gainCaption, QString::fromLatin1(kInactiveGainSheet));
            row.gainKnob->setDisabled(true);
            row.gainKnob->setPercentColor(kInactiveKnobColour);
            // A pass filter has no gain: the knob's own edit stores and sends 0 dB.
            if (step.resetGainKnob)
                row.gainKnob->setValue(0);
            row.gainEdit->setEnabled(false);
            restyle(row.gainEdit, QString::fromLatin1(kInactiveGainSheet));
            break;
        case BandEditor::GainLook::Unchanged:
            // Only the enabled states follow the step here; the colours and style sheets stay as
            // they were.
            row.gainKnob->setDisabled(!step.gainKnobEnabled);
            row.gainEdit->setEnabled(step.gainFieldEnabled);
            break;
        }
    }
    chart->bandEdited(band);
    // The type is sent using the active table captured at the start of this call, after the chart
    // has been redrawn.
    BandEditor::sendType(active, band, index);
}

void MainWindow::setgb1_l1_Value(int value)
{
    // This mirrors gainKnobMoved for the preamp, whose gain field is gbox1_lineEdit; the whole
    // chart is refreshed.
    ui->gbox1_lineEdit->setText(BandEditor::preampKnobChanged(activeTable(), value, knobSetByField));
    chart->refreshResponseCurves();
}

void MainWindow::setgb1_bl1_Value()
{
    CustomLineEdit* edit = ui->gbox1_lineEdit;
    // This mirrors gainFieldFinished for the preamp. preampEntry takes no gain unit, and
    // shownGainText uses band 0 to restore a non-numeric entry.
    const BandEditor::GainEntry entry = BandEditor::preampEntry(edit->text());
    dropFocus(edit);
    if (!entry.isNumber) {
        edit->setText(BandEditor::shownGainText(activeTable(), 0));
        return;
    }
    {
        const QScopedValueRollback<bool> byField(knobSetByField, true);
        ui->gbox1_BL1->setValue(entry.knobValue);
    }
    edit->setText(entry.text);
    ui->gbox1_BL1->Line_setValue(entry.knobPosition);
    BandEditor::preampTextFinished(activeTable(), entry);
    chart->refreshResponseCurves();
}

void MainWindow::enableBoxClicked(int band, bool checked)
{
    const ActiveBandTable active = activeTable();
    const BandRowWidgets row = ui->bandRow(band);
    // The result depends on the row's current type index and on bandsInUse. A negative
    // captionIndex leaves the caption combo's selection alone.
    const BandEnableSwitch::BandResult result =
        BandEnableSwitch::bandClicked(active, band, checked, row.typeCombo->currentIndex(), bandsInUse);
    row.captionCombo->setEnabled(result.captionEnabled);
    if (result.captionIndex >= 0)
        row.captionCombo->setCurrentIndex(result.captionIndex);
    // The count text is shown only when the label exists.
    if (eqNumLabel)
        eqNumLabel->setText(result.countText);
    chart->bandEdited(band);
    // After the redraw, a band whose record status is 0 has its response curve removed from the
    // chart.
    if (BandEditor::record(active, band).status == 0)
        chart->clearBandResponse(band);
}

void MainWindow::on_checkBox_clicked(bool checked)
{
    BandEnableSwitch::preampClicked(activeTable(), checked);
    chart->refreshResponseCurves();
}

// ---- Rows in use ----

void MainWindow::on_PButton_AddEQ_clicked()
{
    // addedBandsInUse returns the same count when no row can be added, and then nothing changes.
    // Example: with 4 rows in use it returns 5, and row 5 is shown.
    const int next = EqBandList::addedBandsInUse(bandsInUse);
    if (next == bandsInUse)
        return;
    setBandsInUse(next);
    showBandRow(bandsInUse);
}

void MainWindow::removeButtonClicked(int band)
{
    if (!EqBandList::canRemove(band, bandsInUse))
        return;
    // The band is stored first because removeBand reads removedBand. The last row is hidden while
    // bandsInUse still holds the old count. Example: 5 rows, remove band 2: row 5 is hidden and
    // the count becomes 4.
    setRemovedBand(band);
    // The last row in use goes; the records close the gap.
    hideBandRow(bandsInUse);
    removeBand();
    setBandsInUse(bandsInUse - 1);
    syncEqToUiAndDevice();
}

void MainWindow::removeBand()
{
    // This runs before the count is lowered, so it sees the old bandsInUse. The widgets are
    // refreshed only when the list reports that it removed something.
    if (EqBandList::removeBand(*activeTable().table, removedBand, bandsInUse))
        refreshBandWidgets();
}

void MainWindow::resetBand(int band)
{
    // Band 0 is accepted and has no caption combo to re-enable. The sync with the device is
    // deferred through deferCall rather than run here.
    if (band < 0 || band > BandCount)
        return;
    EqBandList::resetBand(*activeTable().table, band);
    if (band >= 1)
        ui->bandRow(band).captionCombo->setEnabled(true);
    refreshBandWidgets();
    deferCall(&MainWindow::syncEqToUiAndDevice);
}

void MainWindow::resetAllBands()
{
    // The row count is set before the records are reset. The push that follows then clears the
    // configuration number both in DeviceState and on screen.
    setBandsInUse(EqBandList::BandsInUseAfterReset);
    EqBandList::resetAllBands(*activeTable().table);
    for (int band = 1; band <= BandCount; ++band)
        ui->bandRow(band).captionCombo->setEnabled(true);
    refreshBandWidgets();
    startEqPush();
    DeviceState::setEqNum(0);
    showEqNum(0);
}

void MainWindow::startEqPush()
{
    const ActiveBandTable active = activeTable();
    chart->redrawBandLayers();
    hideBandRows();
    setRefreshCheckedCount(0);
    // With separate channels, at least MinBandsInUse rows stay in use. With both channels, exactly
    // MinBandsInUse rows are enabled whatever bandsInUse holds.
    if (active.channels != EditChannels::Both)
        setBandsInUse(qMax(bandsInUse, MinBandsInUse));
    const int shown = active.channels == EditChannels::Both ? MinBandsInUse : bandsInUse;
    for (int band = 1; band <= shown; ++band)
        setBandEnabled(band);
    // The add button is only shown, never hidden, here; hideBandRows above is assumed to have
    // dealt with it.
    if (bandsInUse < MaxBandsInUse)
        ui->PButton_AddEQ->setVisible(true);
    chart->drawCombinedResponse();
    // The whole EQ is uploaded later through deferCall, after the chart and rows have been
    // redrawn.
    deferCall(&MainWindow::pushEqToUiAndDevice);
}

void MainWindow::pushEqToUiAndDevice()
{
    uploadWholeEq(true);
}

void MainWindow::callTypeSlots(const BandTable& table)
{
    for (int band = 1; band <= BandCount; ++band) {
        // Only rows whose flag is set are refreshed. Calling the named type slot directly runs
        // typeChosen with the table's filter type, including its send, without any combo signal.
        if (!ui->bandRow(band).edit->typeSlotCalledByRefresh)
            continue;
        void (MainWindow::*typeSlot)(int) = rowSlots(band).type;
        (this->*typeSlot)(FilterTypeTable::indexOf(table[band]->type));
    }
}
