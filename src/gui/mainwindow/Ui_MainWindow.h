#pragma once

#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class QWidget;
class Balance;
class Balance1;
class Balance2;
class CustomCheckBox;
class CustomComboBox;
class CustomLineEdit;
class CustomPushButton;
class CustomScrollArea;
class Workspace;
struct BandEditRow;

// The band rows of the window, one line a band: the one table of what belongs
// to band n on the screen. The object names do not follow the screen order,
// so every routine that addresses a band goes through it. Columns: band; the
// number in the names of the row's knob and field slots (setgb<row>_l1_Value
// and the like); row group box, row layout, the four inner layouts (enable
// and type, frequency, gain, Q), number label, enable box, type combo,
// caption combo, frequency knob and field, gain caption, gain knob and field,
// Q caption, Q knob and field, remove button. The enable box's and the remove
// button's slots are named after their objects (on_<object>_clicked), the
// type slot after the band (set_cb<band>_type). What a band's edits send and
// whether a refresh calls its type slot is the core's table (BandEditRows);
// bandRow() hands it out with the widgets.
#define KO_BAND_ROWS(X)                                                                                      \
    X(1, 2, groupBox_12, horizontalLayout_28, horizontalLayout_11, horizontalLayout_29, horizontalLayout_30, \
      horizontalLayout_31, label_6, checkBox_8, comboBox_25, comboBox_26, gbox2_BL1, gbox2_lineEdit1,        \
      label_9, gbox2_BL2, gbox2_lineEdit2, label, gbox2_BL3, gbox2_lineEdit3, PButton_RemoveEQ_1)            \
    X(2, 3, groupBox_14, horizontalLayout_37, horizontalLayout_38, horizontalLayout_39, horizontalLayout_40, \
      horizontalLayout_41, label_7, checkBox_10, comboBox_31, comboBox_32, gbox3_BL1, gbox3_lineEdit1,       \
      label_11, gbox3_BL2, gbox3_lineEdit2, label_28, gbox3_BL3, gbox3_lineEdit3, PButton_RemoveEQ_2)        \
    X(3, 4, groupBox_13, horizontalLayout_32, horizontalLayout_33, horizontalLayout_34, horizontalLayout_35, \
      horizontalLayout_36, label_8, checkBox_9, comboBox_28, comboBox_29, gbox4_BL1, gbox4_lineEdit1,        \
      label_10, gbox4_BL2, gbox4_lineEdit2, label_30, gbox4_BL3, gbox4_lineEdit3, PButton_RemoveEQ_3)        \
    X(4, 5, groupBox_15, horizontalLayout_42, horizontalLayout_43, horizontalLayout_44, horizontalLayout_45, \
      horizontalLayout_46, label_20, checkBox_11, comboBox_34, comboBox_35, gbox3_BL1_2, gbox3_lineEdit1_2,  \
      label_12, gbox3_BL2_2, gbox3_lineEdit2_2, label_31, gbox3_BL3_2, gbox3_lineEdit3_2,                    \
      PButton_RemoveEQ_4)                                                                                    \
    X(5, 6, groupBox_16, horizontalLayout_47, horizontalLayout_48, horizontalLayout_49, horizontalLayout_50, \
      horizontalLayout_51, label_21, checkBox_12, comboBox_37, comboBox_38, gbox3_BL1_3, gbox3_lineEdit1_3,  \
      label_13, gbox3_BL2_3, gbox3_lineEdit2_3, label_32, gbox3_BL3_3, gbox3_lineEdit3_3,                    \
      PButton_RemoveEQ_5)                                                                                    \
    X(6, 7, groupBox_17, horizontalLayout_52, horizontalLayout_53, horizontalLayout_54, horizontalLayout_55, \
      horizontalLayout_56, label_22, checkBox_13, comboBox_40, comboBox_41, gbox3_BL1_4, gbox3_lineEdit1_4,  \
      label_14, gbox3_BL2_4, gbox3_lineEdit2_4, label_33, gbox3_BL3_4, gbox3_lineEdit3_4,                    \
      PButton_RemoveEQ_6)                                                                                    \
    X(7, 8, groupBox_18, horizontalLayout_57, horizontalLayout_58, horizontalLayout_59, horizontalLayout_60, \
      horizontalLayout_61, label_23, checkBox_14, comboBox_43, comboBox_44, gbox3_BL1_5, gbox3_lineEdit1_5,  \
      label_15, gbox3_BL2_5, gbox3_lineEdit2_5, label_34, gbox3_BL3_5, gbox3_lineEdit3_5,                    \
      PButton_RemoveEQ_7)                                                                                    \
    X(8, 9, groupBox_19, horizontalLayout_62, horizontalLayout_63, horizontalLayout_64, horizontalLayout_65, \
      horizontalLayout_66, label_24, checkBox_15, comboBox_46, comboBox_47, gbox3_BL1_6, gbox3_lineEdit1_6,  \
      label_16, gbox3_BL2_6, gbox3_lineEdit2_6, label_35, gbox3_BL3_6, gbox3_lineEdit3_6,                    \
      PButton_RemoveEQ_8)                                                                                    \
    X(9, 10, groupBox_20, horizontalLayout_67, horizontalLayout_68, horizontalLayout_69,                     \
      horizontalLayout_70, horizontalLayout_71, label_25, checkBox_16, comboBox_49, comboBox_50,             \
      gbox3_BL1_7, gbox3_lineEdit1_7, label_17, gbox3_BL2_7, gbox3_lineEdit2_7, label_36, gbox3_BL3_7,       \
      gbox3_lineEdit3_7, PButton_RemoveEQ_9)                                                                 \
    X(10, 11, groupBox_21, horizontalLayout_72, horizontalLayout_73, horizontalLayout_74,                    \
      horizontalLayout_75, horizontalLayout_76, label_26, checkBox_17, comboBox_52, comboBox_53,             \
      gbox3_BL1_8, gbox3_lineEdit1_8, label_18, gbox3_BL2_8, gbox3_lineEdit2_8, label_37, gbox3_BL3_8,       \
      gbox3_lineEdit3_8, PButton_RemoveEQ_10)                                                                \
    X(11, 12, groupBox_22, horizontalLayout_77, horizontalLayout_78, horizontalLayout_79,                    \
      horizontalLayout_80, horizontalLayout_81, label_27, checkBox_18, comboBox_55, comboBox_56,             \
      gbox3_BL1_9, gbox3_lineEdit1_9, label_19, gbox3_BL2_9, gbox3_lineEdit2_9, label_38, gbox3_BL3_9,       \
      gbox3_lineEdit3_9, PButton_RemoveEQ_11)

// The widgets of one band row, as the per-band routines use them.
// The look of a band's gain caption and field while its type has a gain. The
// rows are made with it: most bands start so, and their first type then sets
// nothing again.
inline constexpr char kActiveGainSheet[] = "color:rgb(216,216,216);";

struct BandRowWidgets
{
    int band = 0;
    QGroupBox* row = nullptr;
    QLabel* numberLabel = nullptr;
    CustomCheckBox* enableBox = nullptr;
    QComboBox* typeCombo = nullptr;
    QComboBox* captionCombo = nullptr;
    Balance2* freqKnob = nullptr;
    CustomLineEdit* freqEdit = nullptr;
    QLabel* gainCaption = nullptr;
    Balance1* gainKnob = nullptr;
    CustomLineEdit* gainEdit = nullptr;
    QLabel* qCaption = nullptr;
    Balance* qKnob = nullptr;
    CustomLineEdit* qEdit = nullptr;
    CustomPushButton* removeButton = nullptr;
    // The band's editing facts (register orders, type slot), from the core.
    const BandEditRow* edit = nullptr;
};

// The main-window form: one member per object, each named as the object.
// Built once by setupUi; owns nothing (the Qt parent tree does).
class Ui_MainWindow
{
public:
    static constexpr int bandCount = 11;

    QWidget* centralwidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_29 = nullptr;
    Workspace* widget = nullptr;
    QSplitter* splitter = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;

    // title row
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QLabel* label_4 = nullptr;
    CustomPushButton* PButton_Set = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    CustomPushButton* PButton_Set_4 = nullptr;
    CustomPushButton* PButton_Set_5 = nullptr;
    CustomPushButton* PButton_Set_6 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    CustomPushButton* PButton_Set_2 = nullptr;
    QToolButton* toolButton_3 = nullptr;
    QToolButton* toolButton_2 = nullptr;
    QToolButton* importToolButton = nullptr;
    QLabel* label_39 = nullptr;
    QLabel* label_40 = nullptr;
    CustomComboBox* targetComboBox = nullptr;
    QLabel* label_41 = nullptr;
    CustomComboBox* comboBox = nullptr;

    // chart host and layer row
    QWidget* widget_3 = nullptr;
    QWidget* widget_4 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    CustomCheckBox* checkBox_target = nullptr;
    CustomCheckBox* checkBox_frequency = nullptr;
    CustomCheckBox* checkBox_each = nullptr;
    CustomCheckBox* checkBox_EQ = nullptr;
    CustomCheckBox* checkBox_combined = nullptr;
    CustomCheckBox* checkBox_open = nullptr;

    // band panel
    CustomScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_13 = nullptr;

    // preamp row
    QGroupBox* groupBox_4 = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QLabel* label_5 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    CustomCheckBox* checkBox = nullptr;
    QLabel* label_2 = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QLabel* label_3 = nullptr;
    Balance1* gbox1_BL1 = nullptr;
    CustomLineEdit* gbox1_lineEdit = nullptr;

#define KO_DECLARE_BAND_ROW(n, slotRow, gb, hl, hlE, hlF, hlG, hlQ, num, cb, type, cap, fk, fe, gc, gk, ge,  \
                            qc, qk, qe, rm)                                                                  \
    QGroupBox* gb = nullptr;                                                                                 \
    QHBoxLayout* hl = nullptr;                                                                               \
    QHBoxLayout* hlE = nullptr;                                                                              \
    QHBoxLayout* hlF = nullptr;                                                                              \
    QHBoxLayout* hlG = nullptr;                                                                              \
    QHBoxLayout* hlQ = nullptr;                                                                              \
    QLabel* num = nullptr;                                                                                   \
    CustomCheckBox* cb = nullptr;                                                                            \
    QComboBox* type = nullptr;                                                                               \
    QComboBox* cap = nullptr;                                                                                \
    Balance2* fk = nullptr;                                                                                  \
    CustomLineEdit* fe = nullptr;                                                                            \
    QLabel* gc = nullptr;                                                                                    \
    Balance1* gk = nullptr;                                                                                  \
    CustomLineEdit* ge = nullptr;                                                                            \
    QLabel* qc = nullptr;                                                                                    \
    Balance* qk = nullptr;                                                                                   \
    CustomLineEdit* qe = nullptr;                                                                            \
    CustomPushButton* rm = nullptr;
    KO_BAND_ROWS(KO_DECLARE_BAND_ROW)
#undef KO_DECLARE_BAND_ROW

    // add-band row
    QGroupBox* groupBox_23 = nullptr;
    QHBoxLayout* horizontalLayout_136 = nullptr;
    CustomPushButton* PButton_AddEQ = nullptr;

    QStatusBar* statusbar = nullptr;

    void setupUi(QMainWindow* MainWindow);
    // The window's own sheet. The window sets it before it makes its first
    // child (the settings window among them); set once they are built, it
    // would style every one of them again. setupUi sets it only when missing.
    static void applyWindowSheet(QMainWindow* MainWindow);
    void retranslateUi(QMainWindow* MainWindow);

    // Band 1 to 11; any other number gives an empty record (band 0).
    BandRowWidgets bandRow(int band) const;

private:
    void setupBandRow(int band);
};
