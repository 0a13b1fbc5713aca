/*
 * Checks that the main window's language switch rewrites every text it owns, in English (value 1)
 * and Chinese (value 0), and that it leaves device-reported values alone. `formTable` lists each
 * switched text with a reader that pulls it from a live window at call time, and `formMismatch`
 * walks that list for one language. Each test calls `start`, which resets the shared globals,
 * stores the starting language and builds a window with its connect thread stopped. It then drives
 * `switchTo` or calls `Language_Change_UI` directly and reads widgets, status labels and
 * `status_bar_value` back. `cleanup` undoes the state that `start` does not reset.
 */
#include "support/EmulatedLink.h"
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "core/curves/CurveChoice.h"
#include "core/device/ConnectThread.h"
#include "core/model/DeviceState.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/UiConfigMap.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Decodes a UTF-8 literal explicitly; every Chinese expectation in this file goes through it, so
// the strings compare by their actual characters.
QString zh(const char* text)
{
    return QString::fromUtf8(text);
}

// Collects the action texts in the menu's own order, so a joined result such as
// "Target|SourceFR|Import Filters" also checks the order of the entries.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// One text the language decides: where to read it, English, Chinese.
struct Expected
{
    // Row name, shown in mismatch messages and used as the key of the untouched map in
    // otherLanguageValue.
    QString what;
    // Evaluated only when a check runs, so each read sees the window as it is after the latest
    // switch, not as it was when the table was built.
    std::function<QString(MainWindow*)> read;
    QString english;
    QString chinese;
};

QList<Expected> formTable()
{
    QList<Expected> t;
    // Chinese texts go through zh and English ones through fromUtf8; both are compared exactly,
    // padding included.
    auto add = [&t](const QString& what, std::function<QString(MainWindow*)> read, const char* en,
                    const char* cn) {
        t.append({what, std::move(read), QString::fromUtf8(en), zh(cn)});
    };
    // Turns a MainWindowTestAccess menu accessor into a reader that returns the menu's entries
    // joined by '|'.
    auto menu = [](QMenu*& (*m)(MainWindow&)) {
        return [m](MainWindow* w) { return menuTexts(m(*w)).join(QLatin1Char('|')); };
    };
    add("Import menu", menu(&MainWindowTestAccess::importMenu), "Target|SourceFR|Import Filters",
        "导入目标曲线|导入源频响曲线|导入滤波参数");
    add("Export menu", menu(&MainWindowTestAccess::exportMenu), "Export filter FR|Export filters",
        "导出频响曲线|导出滤波参数");
    add("Help menu", menu(&MainWindowTestAccess::helpMenu), "Reference Guide|Problem feedback",
        "使用指南|问题反馈");
    add(
        "import tip", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->importToolButton->toolTip(); },
        "Import", "导入");
    add(
        "export tip", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->toolButton_2->toolTip(); },
        "Export", "导出");
    add(
        "help tip", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->toolButton_3->toolTip(); },
        "Help", "帮助");
    // The Chinese tool-button texts carry four spaces on each side and the English ones none; the
    // padding is part of what the switch must write.
    add(
        "import text", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->importToolButton->text(); },
        "Import", "    导入    ");
    add(
        "export text", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->toolButton_2->text(); },
        "Export", "    导出    ");
    add(
        "help text", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->toolButton_3->text(); }, "Help",
        "    帮助    ");
    add(
        "label_40", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->label_40->text(); },
        "Target:", "     目标:");
    add(
        "label_41", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->label_41->text(); },
        "SourceFR:", "      源频响:");
    add(
        "checkBox_target",
        [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->checkBox_target->text(); }, "Target",
        "目标");
    add(
        "checkBox_frequency",
        [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->checkBox_frequency->text(); }, "Source FR",
        "源频响");
    add(
        "checkBox_each", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->checkBox_each->text(); },
        "Each Filter", "每个滤波");
    add(
        "checkBox_EQ", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->checkBox_EQ->text(); },
        "Combined Filter", "合并滤波");
    add(
        "checkBox_combined",
        [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->checkBox_combined->text(); }, "Filtered FR",
        "滤波后频响");
    add(
        "checkBox_open", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->checkBox_open->text(); },
        "Raw", "原始");
    add(
        "label_2", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->label_2->text(); },
        "Preamplification", "前级");
    add(
        "label_3", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->label_3->text(); },
        "Gain:", "增益:");
    add(
        "save tip", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->PButton_Set_2->toolTip(); },
        "Save curren config(Ctrl+S)", "保存当前配置(Ctrl+S)");
    // Reads the global settings window and ignores the main window passed in.
    add(
        "settings title", [](MainWindow*) { return settingsWindow->windowTitle(); }, "SystemSetting",
        "系统设置");
    add(
        "sidebar", [](MainWindow* w) { return MainWindowTestAccess::ui(*w)->widget->ui->label->text(); },
        "Local Config", "本地配置");
    // Each band adds nine entries (five type items, two caption items, two captions) to the 22
    // fixed ones above, so the table holds 22 + 9 × BandCount rows.
    for (int band = 1; band <= BandCount; ++band) {
        // Name prefix for the band's rows, e.g. "band 3 type 0".
        const QString b = QStringLiteral("band %1 ").arg(band);
        // `type` true reads the filter-type combo and false the caption combo; `i` is the item
        // index. The band row is looked up again on every read.
        auto item = [band](bool type, int i) {
            return [band, type, i](MainWindow* w) {
                const BandRowWidgets r = MainWindowTestAccess::ui(*w)->bandRow(band);
                return (type ? r.typeCombo : r.captionCombo)->itemText(i);
            };
        };
        add(b + "type 0", item(true, 0), "Peaking filter", "峰值滤波");
        add(b + "type 1", item(true, 1), "Low-pass filter", "低通滤波");
        add(b + "type 2", item(true, 2), "High-pass filter", "高通滤波");
        add(b + "type 3", item(true, 3), "Low-shelf filter", "低滤搁架");
        add(b + "type 4", item(true, 4), "High-shelf filter", "高滤搁架");
        add(b + "kind 0", item(false, 0), "Center frequency", "中心频率");
        add(b + "kind 1", item(false, 1), "Corner frequency", "拐点频率");
        add(
            b + "gain caption",
            [band](MainWindow* w) { return MainWindowTestAccess::ui(*w)->bandRow(band).gainCaption->text(); },
            "Gain:", "增益:");
        add(
            b + "Q caption",
            [band](MainWindow* w) { return MainWindowTestAccess::ui(*w)->bandRow(band).qCaption->text(); },
            "Q factor:", "Q值:");
    }
    return t;
}

// Every text of the table in `language`; the first difference is reported.
QString formMismatch(MainWindow* w, int language)
{
    // Language 1 selects the English text; any other value selects the Chinese one.
    for (const Expected& e : formTable()) {
        const QString want = language == 1 ? e.english : e.chinese;
        const QString got = e.read(w);
        // Stops at the first difference, e.g. `import tip: "导入", expected "Import"`. Because
        // callers compare the result with an empty QString, the failure output carries this
        // message.
        if (got != want)
            return QStringLiteral("%1: \"%2\", expected \"%3\"").arg(e.what, got, want);
    }
    // An empty result means every row matched.
    return QString();
}

// Order matches the `texts` column of statusTextsWithoutDevice_data: model, connection, codec,
// sample rate, EQ max.
QStringList statusTexts()
{
    return {modelLabel->text(), connectionLabel->text(), audioCodeLabel->text(), sampleRateLabel->text(),
            eqMaxLabel->text()};
}

// Status labels carry three spaces on each side, e.g. pad("PCM") gives "   PCM   ".
QString pad(const QString& value)
{
    return QStringLiteral("   ") + value + QStringLiteral("   ");
}

} // namespace

// The main window's language switch: every text it sets, in both languages,
// after one switch and after the next, and the status texts and channel
// widgets it re-applies.
class tst_mainwindowlanguage : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> w;
    // The emulated device behind EmulatedLink; tests read its completed-batch count to see whether
    // an upload reached it.
    static kvemu::EmulatedDevice& emu() { return EmulatedLink::device(); }

    // Clears every global the window reads before it is built, so nothing from an earlier test
    // carries into the new window.
    void start(int language)
    {
        clearWorkingFolder();
        DeviceState::resetAll();
        uiConfigMap.clear();
        // no stored curve selection: the combos show their placeholders
        SystemSettings::setPre_select_fre_index(-1);
        SystemSettings::setPre_select_tar_index(-1);
        writeSettingsWithLanguage(language);
        w = std::make_unique<MainWindow>();
        // The device is attached by hand where a test needs it.
        connectThread->setRunning(false);
        connectThread->wait();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The curve combos show their placeholder in their line edit.
        MainWindowTestAccess::ui(*w)->comboBox->setEditable(true);
        MainWindowTestAccess::ui(*w)->targetComboBox->setEditable(true);
    }

    // Selects the language through the settings window's combo, the same path a user's choice
    // takes, rather than writing SystemSettings::Language directly.
    static void switchTo(int language) { settingsWindow->ui->comboBox->setCurrentIndex(language); }

    // A connected device as the dispatcher leaves it.
    void connectDevice(int eqState)
    {
        QVERIFY(EmulatedLink::connectReady());
        status_bar_value.connect_status = DeviceState::connectedText(SystemSettings::Language);
        status_bar_value.device_name = QStringLiteral("Rodel");
        status_bar_value.sampling_rate = QStringLiteral("48kHz");
        status_bar_value.audio_code = QStringLiteral("PCM");
        status_bar_value.device_eq_status = eqState;
        modelLabel->setText(pad("Rodel"));
        sampleRateLabel->setText(pad("48kHz"));
        audioCodeLabel->setText(pad("PCM"));
        deviceEqLabel->show();
    }

private slots:
    // Registers the compiled-in resources once for the whole run.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void cleanup()
    {
        // Disconnects the emulator before the window is destroyed. The two chosen-curve flags are
        // globals that `start` does not reset, so they are cleared here.
        EmulatedLink::disconnect();
        w.reset();
        sourceCurveChosen = false;
        targetCurveChosen = false;
    }

    void everyTextAfterEachSwitch_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // Each row starts in `first`, switches to `second`, then back to `first`, so both
        // languages are checked after a switch and `first` is also checked at start.
        QTest::newRow("English, Chinese, English") << 1 << 0;
        QTest::newRow("Chinese, English, Chinese") << 0 << 1;
    }

    void everyTextAfterEachSwitch()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        start(first);
        QCOMPARE(formMismatch(w.get(), first), QString());
        // Visits `second`, then `first`.
        for (int language : {second, first}) {
            switchTo(language);
            QCOMPARE(SystemSettings::Language, language);
            QCOMPARE(formMismatch(w.get(), language), QString());
            // The fixed counts (3, 2, 2) show that the switch retitles the existing actions rather
            // than appending new ones.
            QCOMPARE(MainWindowTestAccess::importMenu(*w)->actions().size(), 3);
            QCOMPARE(MainWindowTestAccess::exportMenu(*w)->actions().size(), 2);
            QCOMPARE(MainWindowTestAccess::helpMenu(*w)->actions().size(), 2);
            QCOMPARE(MainWindowTestAccess::trayShowAction(*w)->text(),
                     language == 1 ? QStringLiteral("Show") : zh("显示"));
            QCOMPARE(MainWindowTestAccess::trayExitAction(*w)->text(),
                     language == 1 ? QStringLiteral("Exit") : zh("退出"));
            // `start` cleared both stored curve indexes to -1, so the editable combos show their
            // placeholder as their current text.
            QCOMPARE(MainWindowTestAccess::ui(*w)->comboBox->currentText(),
                     language == 1 ? QStringLiteral("Source FR") : zh("源频响"));
            QCOMPARE(MainWindowTestAccess::ui(*w)->targetComboBox->currentText(),
                     language == 1 ? QStringLiteral("Target") : zh("目标"));
            // Only the font-family prefix and the grey placeholder colour are pinned; the rest of
            // each stylesheet is not compared.
            QVERIFY(MainWindowTestAccess::ui(*w)->comboBox->styleSheet().startsWith(
                zh("#comboBox{font-family: 微软雅黑;")));
            QVERIFY(MainWindowTestAccess::ui(*w)->targetComboBox->styleSheet().startsWith(
                zh("#targetComboBox{font-family: \"微软雅黑\";")));
            QVERIFY(MainWindowTestAccess::ui(*w)->targetComboBox->styleSheet().contains(
                QStringLiteral("color: #808080;")));
        }
    }

    // Checks that re-applying the current language is idempotent: two further runs must reproduce
    // every table text, the status texts, and the source combo's stylesheet and text exactly.
    void repeatedRunsChangeNothing()
    {
        start(0);
        auto snapshot = [this] {
            QStringList all;
            for (const Expected& e : formTable())
                all << e.read(w.get());
            all << statusTexts() << MainWindowTestAccess::ui(*w)->comboBox->styleSheet()
                << MainWindowTestAccess::ui(*w)->comboBox->currentText();
            return all;
        };
        // One run with the curve combos editable (the start ran without).
        w->Language_Change_UI();
        const QStringList before = snapshot();
        w->Language_Change_UI();
        w->Language_Change_UI();
        QCOMPARE(snapshot(), before);
        QCOMPARE(MainWindowTestAccess::importMenu(*w)->actions().size(), 3);
        QCOMPARE(MainWindowTestAccess::exportMenu(*w)->actions().size(), 2);
        QCOMPARE(MainWindowTestAccess::helpMenu(*w)->actions().size(), 2);
    }

    void statusTextsWithoutDevice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("eqMax");
        QTest::addColumn<QStringList>("texts");
        // The third row sets the count to 0 and expects "EQ Max NUM:0", so the label must be built
        // from `eq_max_num` at switch time.
        QTest::newRow("English") << 1 << 10
                                 << QStringList{"   Device   ", "   Disconnected   ", "   Audio Code   ",
                                                "   Sample   ", "   EQ Max NUM:10   "};
        QTest::newRow("Chinese") << 0 << 10
                                 << QStringList{zh("   机型   "), zh("   未连接   "), zh("   音频编码   "),
                                                zh("   采样率   "), zh("   EQ最大支持段数:10   ")};
        QTest::newRow("English, count read")
            << 1 << 0
            << QStringList{"   Device   ", "   Disconnected   ", "   Audio Code   ", "   Sample   ",
                           "   EQ Max NUM:0   "};
    }

    void statusTextsWithoutDevice()
    {
        QFETCH(int, language);
        QFETCH(int, eqMax);
        QFETCH(QStringList, texts);
        // Starts in the other language so that switchTo really changes the value; the later tests
        // follow the same pattern.
        start(language == 1 ? 0 : 1);
        // Set before the switch, because the switch reads it.
        status_bar_value.eq_max_num = eqMax;
        switchTo(language);
        QCOMPARE(statusTexts(), texts);
        // The switch must rewrite the stored strings in `status_bar_value` too, not only the
        // labels.
        QCOMPARE(status_bar_value.connect_status,
                 language == 1 ? QStringLiteral("Disconnected") : zh("未连接"));
        QCOMPARE(status_bar_value.device_name, language == 1 ? QStringLiteral("Device") : zh("机型"));
    }

    void deviceTextsStayWhileConnected_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("connection");
        QTest::newRow("to Chinese") << 0 << zh("已连接");
        QTest::newRow("to English") << 1 << "Connected";
    }

    // While connected, only the connection and EQ-max captions change language. The model, rate
    // and codec reported by the device, and the EQ count label, stay exactly as they were.
    void deviceTextsStayWhileConnected()
    {
        QFETCH(int, language);
        QFETCH(QString, connection);
        start(language == 1 ? 0 : 1);
        connectDevice(1);
        switchTo(language);
        QCOMPARE(status_bar_value.connect_status, connection);
        QCOMPARE(connectionLabel->text(), pad(connection));
        QCOMPARE(modelLabel->text(), pad("Rodel"));
        QCOMPARE(sampleRateLabel->text(), pad("48kHz"));
        QCOMPARE(audioCodeLabel->text(), pad("PCM"));
        QCOMPARE(status_bar_value.sampling_rate, QStringLiteral("48kHz"));
        QCOMPARE(status_bar_value.device_name, QStringLiteral("Rodel"));
        QCOMPARE(eqMaxLabel->text(),
                 language == 1 ? QStringLiteral("   EQ Max NUM:10   ") : zh("   EQ最大支持段数:10   "));
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:1   "));
    }

    void deviceEqStateDrivesTheChannelWidgets_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("comboBefore");
        QTest::addColumn<bool>("combo");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("caption");
        QTest::addColumn<bool>("refreshed");
        // In these rows the low bit of the state picks ON or OFF. A state with 128 set shows the
        // selector and its caption and triggers an upload; adding 64 (192, 193) also shows the
        // right-channel button and leaves it checked.
        const QString offEn = "   DeviceEQ:OFF   ";
        // One extra leading space compared with offEn; expected for states 128 and 192.
        const QString offTwoEn = "    DeviceEQ:OFF   ";
        const QString onEn = "   DeviceEQ:ON   ";
        const QString offZh = zh("   设备EQ:关   ");
        const QString onZh = zh("   设备EQ:开   ");
        QTest::newRow("0, English") << 0 << "L/R" << 1 << offEn << true << false << false << true << false
                                    << false;
        QTest::newRow("0, Chinese") << 0 << "L/R" << 0 << offZh << true << false << false << true << false
                                    << false;
        QTest::newRow("128, L+R") << 128 << "L+R" << 1 << offTwoEn << false << true << false << false << true
                                  << true;
        QTest::newRow("192, L/R") << 192 << "L/R" << 1 << offTwoEn << false << true << true << true << true
                                  << true;
        QTest::newRow("192, Chinese")
            << 192 << "L/R" << 0 << offZh << false << true << true << true << true << true;
        QTest::newRow("129, L+R") << 129 << "L+R" << 1 << onEn << false << true << false << false << true
                                  << true;
        QTest::newRow("193, L/R") << 193 << "L/R" << 0 << onZh << false << true << true << true << true
                                  << true;
        // The selector is left as it is.
        QTest::newRow("1, selector shown")
            << 1 << "L/R" << 1 << onEn << true << true << false << true << false << false;
        QTest::newRow("1, selector hidden")
            << 1 << "L/R" << 1 << onEn << false << false << false << true << false << false;
    }

    void deviceEqStateDrivesTheChannelWidgets()
    {
        QFETCH(int, state);
        QFETCH(QString, mode);
        QFETCH(int, language);
        QFETCH(QString, label);
        QFETCH(bool, comboBefore);
        QFETCH(bool, combo);
        QFETCH(bool, button);
        QFETCH(bool, checked);
        QFETCH(bool, caption);
        QFETCH(bool, refreshed);
        start(language == 1 ? 0 : 1);
        {
            // The mode as a starting point: the selector's own change is tested by itself.
            const QSignalBlocker quiet(MainWindowTestAccess::channelModeCombo(*w));
            MainWindowTestAccess::channelModeCombo(*w)->setCurrentIndex(mode == QLatin1String("L+R") ? 0 : 1);
            ChannelMode::selectorMade(MainWindowTestAccess::channelModeCombo(*w)->currentIndex());
        }
        connectDevice(state);
        // Everything the switch decides starts the other way round.
        MainWindowTestAccess::channelModeCombo(*w)->setVisible(comboBefore);
        MainWindowTestAccess::rightChannelButton(*w)->setVisible(!button);
        MainWindowTestAccess::rightChannelButton(*w)->setChecked(true);
        MainWindowTestAccess::channelModeLabel(*w)->setVisible(!caption);
        // A placeholder that no expected row contains, so a match proves the switch wrote the
        // label.
        deviceEqLabel->setText(QStringLiteral("?"));
        // Baseline for the upload check at the end.
        const int batches = emu().batchesCompleted();
        int clicks = 0;
        // setChecked does not emit `clicked`, so a zero count shows the switch set the button
        // programmatically rather than through a click.
        connect(MainWindowTestAccess::rightChannelButton(*w), &QCheckBox::clicked, w.get(),
                [&clicks] { ++clicks; });

        switchTo(language);
        QCoreApplication::processEvents(); // a deferred upload runs now
        QCOMPARE(deviceEqLabel->text(), label);
        QCOMPARE(MainWindowTestAccess::channelModeCombo(*w)->isVisible(), combo);
        QCOMPARE(MainWindowTestAccess::rightChannelButton(*w)->isVisible(), button);
        QCOMPARE(MainWindowTestAccess::rightChannelButton(*w)->isChecked(), checked);
        QCOMPARE(MainWindowTestAccess::channelModeLabel(*w)->isVisible(), caption);
        QCOMPARE(clicks, 0);
        // The band widgets are refreshed from the tables, and the device gets them.
        QTRY_COMPARE(emu().batchesCompleted() > batches, refreshed);
    }

    void localConfigNoticeAfterEverySwitch_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        const QString en = "Local config is inactive. Right-click to import to User Config";
        const QString cn = zh("   本地配置不生效，如需应用可右键导入至用户配置   ");
        QTest::newRow("connected, English") << true << 1 << en;
        QTest::newRow("connected, Chinese") << true << 0 << cn;
        QTest::newRow("no device, English") << false << 1 << en;
        QTest::newRow("no device, Chinese") << false << 0 << cn;
    }

    // With the local config inactive, the notice takes the EQ-max label's place whether or not a
    // device is attached. It is checked after one switch and again after switching away and back.
    void localConfigNoticeAfterEverySwitch()
    {
        QFETCH(bool, connected);
        QFETCH(int, language);
        QFETCH(QString, notice);
        start(language == 1 ? 0 : 1);
        if (connected)
            connectDevice(1);
        MainWindowTestAccess::localConfigInactive(*w) = true;
        switchTo(language);
        // The Chinese notice is padded and the English one is not.
        QCOMPARE(eqMaxLabel->text(), notice);
        switchTo(language == 1 ? 0 : 1);
        switchTo(language);
        QCOMPARE(eqMaxLabel->text(), notice);
    }

    void compensatedViewAndChosenCurve_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("compensated");
        QTest::addColumn<QString>("target");
        QTest::newRow("English") << 1 << "Compensated"
                                 << "Target";
        QTest::newRow("Chinese") << 0 << zh("补偿") << zh("目标");
    }

    // In compensated view the Raw switch reads "Compensated" or "补偿". A chosen source curve keeps
    // its text and stylesheet through the switch, while the unchosen target still gets its
    // translated placeholder in grey.
    void compensatedViewAndChosenCurve()
    {
        QFETCH(int, language);
        QFETCH(QString, compensated);
        QFETCH(QString, target);
        start(language == 1 ? 0 : 1);
        MainWindowTestAccess::compensatedView(*w) = true;
        // A global flag; cleanup resets it.
        sourceCurveChosen = true;
        const QString chosenSheet = QStringLiteral("#comboBox{color: #FFFFFF;}");
        MainWindowTestAccess::ui(*w)->comboBox->setStyleSheet(chosenSheet);
        MainWindowTestAccess::ui(*w)->comboBox->setEditText(QStringLiteral("HD600"));
        switchTo(language);
        QCOMPARE(MainWindowTestAccess::ui(*w)->checkBox_open->text(), compensated);
        QCOMPARE(MainWindowTestAccess::ui(*w)->comboBox->currentText(), QStringLiteral("HD600"));
        QCOMPARE(MainWindowTestAccess::ui(*w)->comboBox->styleSheet(), chosenSheet);
        QCOMPARE(MainWindowTestAccess::ui(*w)->targetComboBox->currentText(), target);
        QVERIFY(MainWindowTestAccess::ui(*w)->targetComboBox->styleSheet().contains(
            QStringLiteral("color: #808080;")));
    }

    void otherLanguageValue()
    {
        // A hand-edited value: the form takes the Chinese texts; placeholders,
        // tips of the save button, the settings title and the device-EQ part
        // are left alone; the labels show what the texts hold; the notice is English.
        start(2);
        // `value()` falls back to the Chinese text for every row not listed, so only these two
        // rows expect something else: an empty save tip and the title "Form".
        const QMap<QString, QString> untouched{{"save tip", QString()}, {"settings title", "Form"}};
        for (const Expected& e : formTable()) {
            const QString want = untouched.value(e.what, e.chinese);
            // QVERIFY2 reports the row name and the text actually read; the reader is called twice
            // for that.
            QVERIFY2(e.read(w.get()) == want, qPrintable(e.what + ": " + e.read(w.get())));
        }
        // With value 2 the connect status and model stay empty, so their labels hold only the six
        // spaces of padding.
        QCOMPARE(status_bar_value.connect_status, QString());
        QCOMPARE(connectionLabel->text(), pad(QString()));
        QCOMPARE(modelLabel->text(), pad(QString()));

        connectDevice(0);
        // Overwrites the status that connectDevice built from value 2, so the next check shows
        // what the re-apply does with an English value.
        status_bar_value.connect_status = QStringLiteral("Connected");
        deviceEqLabel->setText(QStringLiteral("   DeviceEQ:ON   "));
        MainWindowTestAccess::channelModeCombo(*w)->show();
        MainWindowTestAccess::localConfigInactive(*w) = true;
        // Called directly, which keeps Language at 2; the last check confirms it.
        w->Language_Change_UI();
        QCOMPARE(connectionLabel->text(), QStringLiteral("   Connected   "));
        QCOMPARE(deviceEqLabel->text(), QStringLiteral("   DeviceEQ:ON   "));
        QVERIFY(MainWindowTestAccess::channelModeCombo(*w)->isVisible());
        QCOMPARE(eqMaxLabel->text(),
                 QStringLiteral("Local config is inactive. Right-click to import to User Config"));
        QCOMPARE(SystemSettings::Language, 2);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_mainwindowlanguage)
#include "tst_mainwindowlanguage.moc"
