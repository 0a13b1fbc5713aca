// The window's texts in the interface language: the Import, Export and Help
// menus, the form's captions, combo items and tool tips, the curve combos'
// placeholders, and (through the device conversation) the status texts.
// Every text the language decides lives in one of the tables below.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceConversation.h"
#include "core/device/StatusLanguage.h"
#include "core/model/DeviceState.h"
#include "core/model/FilterTypeTable.h"
#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomPushButton.h"

#include <QAction>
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
    const MenuText* entries;
    int count;
};

// Import, Export and Help, in this order (see MainWindow::fillMenus).
const MenuTable kMenus[] = {
    {kImportEntries, int(std::size(kImportEntries))},
    {kExportEntries, int(std::size(kExportEntries))},
    {kHelpEntries, int(std::size(kHelpEntries))},
};

// ---- Texts of single objects: the object, the property set, both texts ----

struct WindowText
{
    QObject* (*target)(const Ui_MainWindow* form);
    const char* property;
    const char* english;
    const char* chinese;
};

#define KO_FORM(member) [](const Ui_MainWindow* form) -> QObject* { return form->member; }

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

// The type combo's entries come from FilterTypeTable.
const BandRowText kBandRowTexts[] = {
    {BandPart::FrequencyItem, 0, "Center frequency", "中心频率"},
    {BandPart::FrequencyItem, 1, "Corner frequency", "拐点频率"},
    {BandPart::GainCaption, 0, "Gain:", "增益:"},
    {BandPart::QCaption, 0, "Q factor:", "Q值:"},
};

// ---- The settings window's title ----

const MenuText kSettingsTitle = {"SystemSetting", "系统设置"};

QString pick(const char* english, const char* chinese, bool inEnglish)
{
    return QString::fromUtf8(inEnglish ? english : chinese);
}

void apply(const Ui_MainWindow* form, const WindowText& text, bool english)
{
    if (QObject* object = text.target(form))
        object->setProperty(text.property, pick(text.english, text.chinese, english));
}

template <std::size_t N> void apply(const Ui_MainWindow* form, const WindowText (&table)[N], bool english)
{
    for (const WindowText& text : table)
        apply(form, text, english);
}

void applyBandRow(const BandRowWidgets& row, bool english)
{
    for (int i = 0; i < FilterTypeTable::count(); ++i) {
        const FilterTypeTable::Row& type = FilterTypeTable::at(i);
        row.typeCombo->setItemText(i, pick(type.english, type.chinese, english));
    }
    for (const BandRowText& text : kBandRowTexts) {
        const QString value = pick(text.english, text.chinese, english);
        switch (text.part) {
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
    QMenu* const menus[] = {importMenu, exportMenu, helpMenu};
    static_assert(std::size(menus) == std::size(kMenus), "one entry table per menu");
    for (QMenu* menu : menus)
        menu->clear();
    for (std::size_t m = 0; m < std::size(kMenus); ++m) {
        const MenuTable& table = kMenus[m];
        QMenu* menu = menus[m];
        for (int i = 0; i < table.count; ++i) {
            const MenuText& entry = table.entries[i];
            QAction* action = menu->addAction(
                QCoreApplication::translate("MainWindow", english ? entry.english : entry.chinese));
            // the handlers know an entry by its position, never by its translated text
            action->setData(i);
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

    apply(ui, kMenuButtonTips, english);
    apply(ui, kMenuButtonTexts, english);
    apply(ui, kCurveCaptions, english);
    apply(ui, kLayerBoxTexts, english);
    apply(ui, chart->isCompensated() ? kCompensatedText : kRawText, english);
    apply(ui, kPreampCaptions, english);
    for (int band = 1; band <= BandCount; ++band)
        applyBandRow(ui->bandRow(band), english);
    refreshCurveComboTexts(); // a chosen curve keeps its name and look

    // Status texts: what only Chinese and English have.
    if (known) {
        if (settingsWindow)
            settingsWindow->setWindowTitle(pick(kSettingsTitle.english, kSettingsTitle.chinese, english));
        apply(ui, kMenuButtonTips, english);
        if (DeviceState::isConnectedText(status_bar_value.connect_status)) {
            apply(ui, kMenuButtonTexts, english);
            apply(ui, kCurveCaptions, english);
        }
        apply(ui, kSaveTip, english);
    }
    if (trayShowAction)
        setTrayTexts();
    StatusLanguage::retranslate(deviceConversation->dispatcher(), localConfigInactive);
}
