// The window's texts in the interface language: the Import, Export and Help
// menus, the form's captions, combo items and tool tips, the curve combos'
// placeholders, and (through the device conversation) the status texts.
// Every text the language decides lives in one of the tables below.
#include "gui/mainwindow/MainWindow.h"

#include "core/curves/CurveChoice.h"
#include "core/device/DeviceConversation.h"
#include "core/device/StatusLanguage.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomPushButton.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVariant>

#include <iterator>

namespace {

// ---- Menu entries: they are the keys the menu handlers compare with ----

struct MenuText
{
    const char* english;
    const char* chinese;
};

const MenuText kImportEntries[] = {
    {"Target", "导入目标曲线"}, {"SourceFR", "导入源频响曲线"}, {"Import Filters", "导入滤波参数"}};
const MenuText kExportEntries[] = {{"Export filter FR", "导出频响曲线"}, {"Export filters", "导出滤波参数"}};
const MenuText kHelpEntries[] = {{"Reference Guide", "使用指南"}, {"Problem feedback", "问题反馈"}};

struct MenuTable
{
    QMenu* MainWindow::*menu;
    const MenuText* entries;
    int count;
};

const MenuTable kMenus[] = {
    {&MainWindow::importMenu, kImportEntries, int(std::size(kImportEntries))},
    {&MainWindow::exportMenu, kExportEntries, int(std::size(kExportEntries))},
    {&MainWindow::helpMenu, kHelpEntries, int(std::size(kHelpEntries))},
};

// ---- Texts of single objects: the object, the property set, both texts ----

struct WindowText
{
    QObject* (*target)(const MainWindow* window);
    const char* property;
    const char* english;
    const char* chinese;
};

#define KO_FORM(member) [](const MainWindow* w) -> QObject* { return w->ui->member; }

// Tool tips first, then the texts.
const WindowText kMenuButtonTips[] = {
    {KO_FORM(importToolButton), "toolTip", "Import", "导入"},
    {KO_FORM(toolButton_2), "toolTip", "Export", "导出"},
    {KO_FORM(toolButton_3), "toolTip", "Help", "帮助"},
};
const WindowText kMenuButtonTexts[] = {
    {KO_FORM(importToolButton), "text", "Import", "    导入    "},
    {KO_FORM(toolButton_2), "text", "Export", "    导出    "},
    {KO_FORM(toolButton_3), "text", "Help", "    帮助    "},
};

const WindowText kCurveCaptions[] = {
    {KO_FORM(label_40), "text", "Target:", "     目标:"},
    {KO_FORM(label_41), "text", "SourceFR:", "      源频响:"},
};

const WindowText kLayerBoxTexts[] = {
    {KO_FORM(checkBox_target), "text", "Target", "目标"},
    {KO_FORM(checkBox_frequency), "text", "Source FR", "源频响"},
    {KO_FORM(checkBox_each), "text", "Each Filter", "每个滤波"},
    {KO_FORM(checkBox_EQ), "text", "Combined Filter", "合并滤波"},
    {KO_FORM(checkBox_combined), "text", "Filtered FR", "滤波后频响"},
};
const WindowText kCompensatedText = {KO_FORM(checkBox_open), "text", "Compensated", "补偿"};
const WindowText kRawText = {KO_FORM(checkBox_open), "text", "Raw", "原始"};

const WindowText kPreampCaptions[] = {
    {KO_FORM(label_2), "text", "Preamplification", "前级"},
    {KO_FORM(label_3), "text", "Gain:", "增益:"},
};

const WindowText kSaveTip = {KO_FORM(PButton_Set_2), "toolTip", "Save curren config(Ctrl+S)",
                             "保存当前配置(Ctrl+S)"};

#undef KO_FORM

// ---- Texts of every band row ----

enum class BandPart
{
    TypeItem,      // type combo item, index = filter type - 1
    FrequencyItem, // frequency-kind combo item
    GainCaption,
    QCaption,
};

struct BandRowText
{
    BandPart part;
    int item;
    const char* english;
    const char* chinese;
};

const BandRowText kBandRowTexts[] = {
    {BandPart::TypeItem, 0, "Peaking filter", "峰值滤波"},
    {BandPart::TypeItem, 1, "Low-pass filter", "低通滤波"},
    {BandPart::TypeItem, 2, "High-pass filter", "高通滤波"},
    {BandPart::TypeItem, 3, "Low-shelf filter", "低滤搁架"},
    {BandPart::TypeItem, 4, "High-shelf filter", "高滤搁架"},
    {BandPart::FrequencyItem, 0, "Center frequency", "中心频率"},
    {BandPart::FrequencyItem, 1, "Corner frequency", "拐点频率"},
    {BandPart::GainCaption, 0, "Gain:", "增益:"},
    {BandPart::QCaption, 0, "Q factor:", "Q值:"},
};

// ---- Curve combos while no curve of their kind is chosen ----

struct CurvePlaceholder
{
    QComboBox* (*combo)(const MainWindow* window);
    const bool* chosen;
    const char* fontFamily; // as each combo's sheet writes it
    const char* english;
    const char* chinese;
};

const CurvePlaceholder kCurvePlaceholders[] = {
    {[](const MainWindow* w) -> QComboBox* { return w->ui->comboBox; }, &sourceCurveChosen, "微软雅黑",
     "Source FR", "源频响"},
    {[](const MainWindow* w) -> QComboBox* { return w->ui->targetComboBox; }, &targetCurveChosen,
     "\"微软雅黑\"", "Target", "目标"},
};

// The placeholder look: the combo's whole sheet, under its own object name.
QString placeholderSheet(const QComboBox* combo, const char* fontFamily)
{
    return QStringLiteral("#%1{font-family: %2;font-size: 14px;color: #808080;border-radius: 14px;"
                          "background: #000000;padding-left: 12px;padding-right: 12px;"
                          "border: 2px solid rgb(56, 56, 56);}"
                          "#%1 QAbstractItemView{border: none;}"
                          "#%1::drop-down{right: 6px;border: none;}"
                          "#%1::down-arrow:on{width: 12px;height: 12px;"
                          "border-image: url(:ThirdPartyResources/images/ArrowUpBold.png);}"
                          "#%1::down-arrow{width: 12px;height: 12px;"
                          "border-image: url(:ThirdPartyResources/images/ArrowDownBold.png);}")
        .arg(combo->objectName(), QString::fromUtf8(fontFamily));
}

// ---- The settings window's title ----

const MenuText kSettingsTitle = {"SystemSetting", "系统设置"};

QString pick(const char* english, const char* chinese, bool inEnglish)
{
    return QString::fromUtf8(inEnglish ? english : chinese);
}

void apply(const MainWindow* window, const WindowText& text, bool english)
{
    if (QObject* object = text.target(window))
        object->setProperty(text.property, pick(text.english, text.chinese, english));
}

template <std::size_t N> void apply(const MainWindow* window, const WindowText (&table)[N], bool english)
{
    for (const WindowText& text : table)
        apply(window, text, english);
}

void applyBandRow(const BandRowWidgets& row, bool english)
{
    for (const BandRowText& text : kBandRowTexts) {
        const QString value = pick(text.english, text.chinese, english);
        switch (text.part) {
        case BandPart::TypeItem:
            row.typeCombo->setItemText(text.item, value);
            break;
        case BandPart::FrequencyItem:
            row.captionCombo->setItemText(text.item, value);
            break;
        case BandPart::GainCaption:
            row.gainCaption->setText(value);
            break;
        case BandPart::QCaption:
            row.qCaption->setText(value);
            break;
        }
    }
}

} // namespace

void MainWindow::fillMenus()
{
    // Language 1 is English; every other value takes the Chinese entries.
    const bool english = SystemSettings::Language == 1;
    for (const MenuTable& table : kMenus)
        (this->*table.menu)->clear();
    for (const MenuTable& table : kMenus) {
        QMenu* menu = this->*table.menu;
        for (int i = 0; i < table.count; ++i) {
            const MenuText& entry = table.entries[i];
            menu->addAction(
                QCoreApplication::translate("MainWindow", english ? entry.english : entry.chinese));
        }
    }
}

void MainWindow::Language_Change_UI()
{
    const int language = SystemSettings::Language;
    const bool known = language == 0 || language == 1;
    // The form takes English for 1 and Chinese for any other value.
    const bool english = language == 1;

    fillMenus();

    apply(this, kMenuButtonTips, english);
    apply(this, kMenuButtonTexts, english);
    apply(this, kCurveCaptions, english);
    apply(this, kLayerBoxTexts, english);
    apply(this, compensatedView ? kCompensatedText : kRawText, english);
    apply(this, kPreampCaptions, english);
    for (int band = 1; band <= BandCount; ++band)
        applyBandRow(ui->bandRow(band), english);
    for (const CurvePlaceholder& placeholder : kCurvePlaceholders) {
        if (*placeholder.chosen)
            continue; // a chosen curve keeps its name and look
        QComboBox* combo = placeholder.combo(this);
        combo->setStyleSheet(placeholderSheet(combo, placeholder.fontFamily));
        combo->setCurrentText(pick(placeholder.english, placeholder.chinese, english));
    }

    // Status texts: what only Chinese and English have.
    if (known) {
        if (settingsWindow)
            settingsWindow->setWindowTitle(pick(kSettingsTitle.english, kSettingsTitle.chinese, english));
        apply(this, kMenuButtonTips, english);
        if (DeviceState::isConnectedText(status_bar_value.connect_status)) {
            apply(this, kMenuButtonTexts, english);
            apply(this, kCurveCaptions, english);
        }
        apply(this, kSaveTip, english);
    }
    if (trayShowAction)
        setTrayTexts();
    StatusLanguage::retranslate(deviceConversation->dispatcher(), localConfigInactive);
}
