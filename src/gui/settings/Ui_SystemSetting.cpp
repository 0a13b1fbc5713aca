/*
 * Builds the settings window's widgets at fixed pixel positions, with a small grid only for the
 * device version lines. setupUi pins the window size, applies one style sheet that cascades to
 * every child, and creates each widget through place or separator so it carries its object name.
 * It then fills the default texts with retranslateUi and wires slots by name. The object names tie
 * this form to the window: connectSlotsByName and the window's findChild lookups both match them,
 * so renaming an object unhooks its slot or its caption without any error.
 */
#include "gui/settings/Ui_SystemSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QWidget>

namespace {

// Set on the top widget so every child, and any message box parented to it, inherits the dark
// colours; the indicator and item rules replace the platform drawing of check marks, radio buttons
// and combo lists.
const char* const kWindowSheet =
    "QWidget{background-color: rgb(0, 0, 0);}\n"
    "QLabel{font-size: 14px;color: rgb(216, 216, 216);}\n"
    "QCheckBox{font-size: 14px;color: rgb(216, 216, 216);}\n"
    "QRadioButton{font-size: 14px;color: rgb(216, 216, 216);}\n"
    "QCheckBox::indicator{width: 16px;height: 16px;border-radius: 2px;}\n"
    "QCheckBox::indicator:checked{background-color: rgb(0, 161, 214);"
    "image: url(:ThirdPartyResources/images/OK.png);}\n"
    "QCheckBox::indicator:unchecked{background-color: rgb(216, 216, 216);}\n"
    "QRadioButton::indicator{width: 12px;height: 12px;border-radius: 7px;"
    "border: 1px solid rgb(216, 216, 216);background-color: rgb(0, 0, 0);}\n"
    "QRadioButton::indicator:checked{background-color: rgb(0, 161, 214);}\n"
    "QMessageBox{background-color: rgb(0, 0, 0);border: 2px solid rgb(56, 56, 56);}\n"
    "QPushButton{background-color: rgb(60, 60, 60);color: rgb(161, 161, 161);border: none;"
    "border-radius: 3px;font-size: 14px;}\n"
    "QPushButton:hover{border: 2px solid gray;}\n"
    "QComboBox{color: rgb(216, 216, 216);border: 2px solid rgb(172, 172, 172);border-radius: 5px;"
    "padding-left: 6px;font-size: 14px;}\n"
    "QComboBox::drop-down{border: none;}\n"
    "QComboBox::down-arrow{image: url(:ThirdPartyResources/images/down_arrow.png);width: 10px;}\n"
    "QComboBox QAbstractItemView{background-color: rgb(0, 0, 0);color: rgb(216, 216, 216);"
    "border: 1px solid rgb(172, 172, 172);outline: 0px;}\n"
    "QComboBox QAbstractItemView::item{height: 25px;}\n"
    "QComboBox QAbstractItemView::item:hover{background-color: rgb(66, 66, 66);}\n"
    "QComboBox QAbstractItemView::item:selected{background-color: rgb(66, 66, 66);}";

// Flat fill for the separator lines, drawn over the sunken frame look.
const char* const kLineSheet = "background-color: rgb(56, 56, 56);border: none;";

// Creates a child with its object name and absolute geometry in one step; no layout moves it
// afterwards.
template <class W> W* place(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

QFrame* separator(QWidget* parent, const char* name, QFrame::Shape shape, int x, int y, int width, int height)
{
    auto* frame = place<QFrame>(parent, name, x, y, width, height);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setStyleSheet(QString::fromLatin1(kLineSheet));
    return frame;
}

} // namespace

void Ui_SystemSetting::setupUi(QWidget* SystemSetting)
{
    // A name already set by the caller is kept; only an unnamed widget gets the default.
    if (SystemSetting->objectName().isEmpty())
        SystemSetting->setObjectName(QString::fromUtf8("SystemSetting"));
    SystemSetting->resize(710, 430);
    // Minimum equal to maximum pins the window at 710x430, so the absolute positions below never
    // need to adapt.
    SystemSetting->setMinimumSize(710, 430);
    SystemSetting->setMaximumSize(710, 430);
    SystemSetting->setStyleSheet(QString::fromUtf8(kWindowSheet));

    label_Head1 = place<QLabel>(SystemSetting, "label_Head1", 10, 8, 141, 31);
    label_PS = place<QLabel>(SystemSetting, "label_PS", 150, 8, 191, 31);
    // Black text on the sheet's black background, so the note exists in the form but does not
    // show; it is also absent from the window's caption table, so applyLanguage never rewrites it.
    label_PS->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    label_language = place<QLabel>(SystemSetting, "label_language", 30, 50, 150, 30);
    comboBox = place<QComboBox>(SystemSetting, "comboBox", 200, 50, 120, 30);
    // The item rules of the style sheet need a styled delegate.
    comboBox->setItemDelegate(new QStyledItemDelegate(comboBox));
    // Two empty items whose texts retranslateUi fills: index 0 Chinese and index 1 English, the
    // same numbering the window uses for SystemSettings::Language.
    comboBox->addItem(QString());
    comboBox->addItem(QString());
    label_dir = place<QLabel>(SystemSetting, "label_dir", 30, 100, 211, 30);
    UpdataSave = place<QPushButton>(SystemSetting, "UpdataSave", 260, 100, 80, 30);
    label_PATH = place<QLabel>(SystemSetting, "label_PATH", 30, 130, 311, 51);
    // Long folder paths wrap inside the 311x51 area instead of being cut off.
    label_PATH->setWordWrap(true);
    checkBox_firing = place<QCheckBox>(SystemSetting, "checkBox_firing", 30, 180, 151, 30);
    checkBox_Filrtered = place<QCheckBox>(SystemSetting, "checkBox_Filrtered", 190, 180, 171, 30);
    checkBox_mute = place<QCheckBox>(SystemSetting, "checkBox_mute", 30, 220, 231, 30);
    label_close = place<QLabel>(SystemSetting, "label_close", 30, 260, 150, 30);
    radioButton_close1 = place<QRadioButton>(SystemSetting, "radioButton_close1", 50, 290, 281, 21);
    radioButton_close2 = place<QRadioButton>(SystemSetting, "radioButton_close2", 50, 320, 141, 31);
    // Placed right of the divider, apart from the other options; the window hides it at
    // construction.
    checkBox_AotuSave = place<QCheckBox>(SystemSetting, "checkBox_AotuSave", 450, 280, 171, 30);
    line_2 = separator(SystemSetting, "line_2", QFrame::VLine, 370, 12, 2, 345);
    label_Head3 = place<QLabel>(SystemSetting, "label_Head3", 390, 8, 181, 31);

    // Host widget for the grid; rows 0, 2 and 3 hold the model, hardware and software lines, and
    // row 1 stays empty.
    layoutWidget_2 = place<QWidget>(SystemSetting, "layoutWidget_2", 400, 50, 321, 104);
    gridLayout = new QGridLayout(layoutWidget_2);
    gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    label_dev_model = new QLabel(layoutWidget_2);
    label_dev_model->setObjectName(QString::fromUtf8("label_dev_model"));
    gridLayout->addWidget(label_dev_model, 0, 0, 1, 1);
    label_dev_hardversion = new QLabel(layoutWidget_2);
    label_dev_hardversion->setObjectName(QString::fromUtf8("label_dev_hardversion"));
    gridLayout->addWidget(label_dev_hardversion, 2, 0, 1, 1);
    label_dev_softversion = new QLabel(layoutWidget_2);
    label_dev_softversion->setObjectName(QString::fromUtf8("label_dev_softversion"));
    gridLayout->addWidget(label_dev_softversion, 3, 0, 1, 1);

    label_Version = place<QLabel>(SystemSetting, "label_Version", 400, 160, 321, 30);
    line = separator(SystemSetting, "line", QFrame::HLine, 0, 360, 710, 1);
    pushButton_check = place<QPushButton>(SystemSetting, "pushButton_check", 20, 380, 141, 31);
    pushButton_net = place<QPushButton>(SystemSetting, "pushButton_net", 170, 380, 141, 31);
    pushButton_Reset = place<QPushButton>(SystemSetting, "pushButton_Reset", 550, 380, 141, 31);

    // Texts first, then connectSlotsByName, which needs every object already named: it links slots
    // such as on_pushButton_check_clicked to pushButton_check's clicked().
    retranslateUi(SystemSetting);

    QMetaObject::connectSlotsByName(SystemSetting);
}

void Ui_SystemSetting::retranslateUi(QWidget* SystemSetting)
{
    // QCoreApplication::translate returns the text unchanged when no installed translator has it,
    // so these Chinese strings are the defaults until applyLanguage replaces them.
    auto tr = [](const char* text) { return QCoreApplication::translate("SystemSetting", text); };
    SystemSetting->setWindowTitle(tr("Form"));
    label_Head1->setText(tr("系统设置"));
    label_PS->setText(tr("（系统设置重启软件生效）"));
    label_language->setText(tr("语言选择："));
    comboBox->setItemText(0, tr("简体中文"));
    comboBox->setItemText(1, tr("English"));
    label_dir->setText(tr("EQ导出文件存储目录："));
    UpdataSave->setText(tr("更改目录"));
    // Left empty here; the window writes the stored export path into it.
    label_PATH->setText(QString());
    checkBox_firing->setText(tr("开机自动运行"));
    checkBox_Filrtered->setText(tr("Filtered FR 对齐"));
    checkBox_mute->setText(tr("高采样率静音"));
    label_close->setText(tr("关闭主面板："));
    radioButton_close1->setText(tr("最小化到托盘, 不退出程序"));
    radioButton_close2->setText(tr("退出程序"));
    checkBox_AotuSave->setText(tr("自动保存工作区"));
    label_Head3->setText(tr("版本信息"));
    // Placeholders, replaced by refreshVersionInfo with the device's and the program's values.
    label_dev_model->setText(tr("设备型号：..."));
    label_dev_hardversion->setText(tr("设备硬件版本：Vx.xx"));
    label_dev_softversion->setText(tr("设备软件版本：Vx.xx"));
    label_Version->setText(tr("Kovalin Orvessa 当前版本：V1.00"));
    pushButton_check->setText(tr("检查更新"));
    pushButton_net->setText(tr("官网"));
    pushButton_Reset->setText(tr("保存设置"));
}
