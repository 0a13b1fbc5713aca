// The named slots of the eleven band rows: each is a one-line forward to the
// routine for its kind of control (MainWindowBandSlots.cpp), with the band it
// belongs to. The names are what the connections by name and the band row
// table's slot list look for.
#include "gui/mainwindow/MainWindow.h"

// One line per slot, so a search for a slot's name shows its band and routine.
// clang-format off
// band 1
void MainWindow::setgb2_l1_Value(int value) { frequencyKnobMoved(1, value); }
// Each band's widget prefix is gb plus one more than the band, so gb2 is band 1 and gb12 is band
// 11. The bl1, bl2 and bl3 field slots take no argument, so the routine gets only the band number.
void MainWindow::setgb2_bl1_Value() { frequencyFieldFinished(1); }
// Gain pair: l2 is the knob, whose int value passes through unchanged; bl2 is the text field.
void MainWindow::setgb2_l2_Value(int value) { gainKnobMoved(1, value); }
void MainWindow::setgb2_bl2_Value() { gainFieldFinished(1); }
// Q pair, numbered like the frequency and gain pairs: l3 knob, bl3 field.
void MainWindow::setgb2_l3_Value(int value) { qKnobMoved(1, value); }
void MainWindow::setgb2_bl3_Value() { qFieldFinished(1); }
// The combo index goes to typeChosen as it is. Combo numbers cb1 to cb11 match the band.
void MainWindow::set_cb1_type(int value) { typeChosen(1, value); }
// The on_<object>_<signal> form is what Qt's connect-by-name matches to checkBox_8's
// clicked(bool). Renaming the slot or the box drops the connection without any error.
void MainWindow::on_checkBox_8_clicked(bool checked) { enableBoxClicked(1, checked); }
// Remove buttons are numbered the same as their band, so PButton_RemoveEQ_1 belongs to band 1.
void MainWindow::on_PButton_RemoveEQ_1_clicked() { removeButtonClicked(1); }

// band 2
void MainWindow::setgb3_l1_Value(int value) { frequencyKnobMoved(2, value); }
void MainWindow::setgb3_bl1_Value() { frequencyFieldFinished(2); }
void MainWindow::setgb3_l2_Value(int value) { gainKnobMoved(2, value); }
void MainWindow::setgb3_bl2_Value() { gainFieldFinished(2); }
void MainWindow::setgb3_l3_Value(int value) { qKnobMoved(2, value); }
void MainWindow::setgb3_bl3_Value() { qFieldFinished(2); }
void MainWindow::set_cb2_type(int value) { typeChosen(2, value); }
// Band 2's enable box is checkBox_10, while band 3's is checkBox_9. Box numbers do not follow band
// order, so check this pairing before moving or renaming a box.
void MainWindow::on_checkBox_10_clicked(bool checked) { enableBoxClicked(2, checked); }
void MainWindow::on_PButton_RemoveEQ_2_clicked() { removeButtonClicked(2); }

// band 3
void MainWindow::setgb4_l1_Value(int value) { frequencyKnobMoved(3, value); }
// Band 3 uses prefix gb4 and combo cb3, following the same pattern as bands 1 and 2.
void MainWindow::setgb4_bl1_Value() { frequencyFieldFinished(3); }
void MainWindow::setgb4_l2_Value(int value) { gainKnobMoved(3, value); }
void MainWindow::setgb4_bl2_Value() { gainFieldFinished(3); }
void MainWindow::setgb4_l3_Value(int value) { qKnobMoved(3, value); }
void MainWindow::setgb4_bl3_Value() { qFieldFinished(3); }
void MainWindow::set_cb3_type(int value) { typeChosen(3, value); }
void MainWindow::on_checkBox_9_clicked(bool checked) { enableBoxClicked(3, checked); }
void MainWindow::on_PButton_RemoveEQ_3_clicked() { removeButtonClicked(3); }

// band 4
void MainWindow::setgb5_l1_Value(int value) { frequencyKnobMoved(4, value); }
void MainWindow::setgb5_bl1_Value() { frequencyFieldFinished(4); }
void MainWindow::setgb5_l2_Value(int value) { gainKnobMoved(4, value); }
void MainWindow::setgb5_bl2_Value() { gainFieldFinished(4); }
void MainWindow::setgb5_l3_Value(int value) { qKnobMoved(4, value); }
void MainWindow::setgb5_bl3_Value() { qFieldFinished(4); }
void MainWindow::set_cb4_type(int value) { typeChosen(4, value); }
// From band 4 on, the boxes run in order: band n uses checkBox_ followed by n plus 7, up to
// checkBox_18 for band 11.
void MainWindow::on_checkBox_11_clicked(bool checked) { enableBoxClicked(4, checked); }
void MainWindow::on_PButton_RemoveEQ_4_clicked() { removeButtonClicked(4); }

// band 5
void MainWindow::setgb6_l1_Value(int value) { frequencyKnobMoved(5, value); }
void MainWindow::setgb6_bl1_Value() { frequencyFieldFinished(5); }
void MainWindow::setgb6_l2_Value(int value) { gainKnobMoved(5, value); }
void MainWindow::setgb6_bl2_Value() { gainFieldFinished(5); }
void MainWindow::setgb6_l3_Value(int value) { qKnobMoved(5, value); }
void MainWindow::setgb6_bl3_Value() { qFieldFinished(5); }
void MainWindow::set_cb5_type(int value) { typeChosen(5, value); }
void MainWindow::on_checkBox_12_clicked(bool checked) { enableBoxClicked(5, checked); }
void MainWindow::on_PButton_RemoveEQ_5_clicked() { removeButtonClicked(5); }

// band 6
void MainWindow::setgb7_l1_Value(int value) { frequencyKnobMoved(6, value); }
void MainWindow::setgb7_bl1_Value() { frequencyFieldFinished(6); }
void MainWindow::setgb7_l2_Value(int value) { gainKnobMoved(6, value); }
void MainWindow::setgb7_bl2_Value() { gainFieldFinished(6); }
void MainWindow::setgb7_l3_Value(int value) { qKnobMoved(6, value); }
void MainWindow::setgb7_bl3_Value() { qFieldFinished(6); }
void MainWindow::set_cb6_type(int value) { typeChosen(6, value); }
void MainWindow::on_checkBox_13_clicked(bool checked) { enableBoxClicked(6, checked); }
void MainWindow::on_PButton_RemoveEQ_6_clicked() { removeButtonClicked(6); }

// band 7
void MainWindow::setgb8_l1_Value(int value) { frequencyKnobMoved(7, value); }
// Band 7 follows the same pattern, with prefix gb8 and box checkBox_14.
void MainWindow::setgb8_bl1_Value() { frequencyFieldFinished(7); }
void MainWindow::setgb8_l2_Value(int value) { gainKnobMoved(7, value); }
void MainWindow::setgb8_bl2_Value() { gainFieldFinished(7); }
void MainWindow::setgb8_l3_Value(int value) { qKnobMoved(7, value); }
void MainWindow::setgb8_bl3_Value() { qFieldFinished(7); }
void MainWindow::set_cb7_type(int value) { typeChosen(7, value); }
void MainWindow::on_checkBox_14_clicked(bool checked) { enableBoxClicked(7, checked); }
void MainWindow::on_PButton_RemoveEQ_7_clicked() { removeButtonClicked(7); }

// band 8
void MainWindow::setgb9_l1_Value(int value) { frequencyKnobMoved(8, value); }
void MainWindow::setgb9_bl1_Value() { frequencyFieldFinished(8); }
void MainWindow::setgb9_l2_Value(int value) { gainKnobMoved(8, value); }
void MainWindow::setgb9_bl2_Value() { gainFieldFinished(8); }
void MainWindow::setgb9_l3_Value(int value) { qKnobMoved(8, value); }
void MainWindow::setgb9_bl3_Value() { qFieldFinished(8); }
void MainWindow::set_cb8_type(int value) { typeChosen(8, value); }
void MainWindow::on_checkBox_15_clicked(bool checked) { enableBoxClicked(8, checked); }
void MainWindow::on_PButton_RemoveEQ_8_clicked() { removeButtonClicked(8); }

// band 9
void MainWindow::setgb10_l1_Value(int value) { frequencyKnobMoved(9, value); }
void MainWindow::setgb10_bl1_Value() { frequencyFieldFinished(9); }
void MainWindow::setgb10_l2_Value(int value) { gainKnobMoved(9, value); }
void MainWindow::setgb10_bl2_Value() { gainFieldFinished(9); }
void MainWindow::setgb10_l3_Value(int value) { qKnobMoved(9, value); }
void MainWindow::setgb10_bl3_Value() { qFieldFinished(9); }
void MainWindow::set_cb9_type(int value) { typeChosen(9, value); }
void MainWindow::on_checkBox_16_clicked(bool checked) { enableBoxClicked(9, checked); }
void MainWindow::on_PButton_RemoveEQ_9_clicked() { removeButtonClicked(9); }

// band 10
void MainWindow::setgb11_l1_Value(int value) { frequencyKnobMoved(10, value); }
// Band 10 is the highest band that hideBandRow hides by its row.
void MainWindow::setgb11_bl1_Value() { frequencyFieldFinished(10); }
void MainWindow::setgb11_l2_Value(int value) { gainKnobMoved(10, value); }
void MainWindow::setgb11_bl2_Value() { gainFieldFinished(10); }
void MainWindow::setgb11_l3_Value(int value) { qKnobMoved(10, value); }
void MainWindow::setgb11_bl3_Value() { qFieldFinished(10); }
void MainWindow::set_cb10_type(int value) { typeChosen(10, value); }
void MainWindow::on_checkBox_17_clicked(bool checked) { enableBoxClicked(10, checked); }
void MainWindow::on_PButton_RemoveEQ_10_clicked() { removeButtonClicked(10); }

// band 11
void MainWindow::setgb12_l1_Value(int value) { frequencyKnobMoved(11, value); }
// Band 11 is the last row here, with prefix gb12 and box checkBox_18.
void MainWindow::setgb12_bl1_Value() { frequencyFieldFinished(11); }
void MainWindow::setgb12_l2_Value(int value) { gainKnobMoved(11, value); }
void MainWindow::setgb12_bl2_Value() { gainFieldFinished(11); }
void MainWindow::setgb12_l3_Value(int value) { qKnobMoved(11, value); }
void MainWindow::setgb12_bl3_Value() { qFieldFinished(11); }
void MainWindow::set_cb11_type(int value) { typeChosen(11, value); }
void MainWindow::on_checkBox_18_clicked(bool checked) { enableBoxClicked(11, checked); }
// The remove slot for band 11 goes to removeButtonClicked like the others, even though hideBandRow
// treats this band apart.
void MainWindow::on_PButton_RemoveEQ_11_clicked() { removeButtonClicked(11); }
// clang-format on
