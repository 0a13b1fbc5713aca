/*
 * Qt Test case that drives the settings window inside a running main window through the fixture,
 * with the emulated device behind the window's own threads. QtTest runs the private slots in
 * declaration order, and these tests build on each other. The first ones run with no device
 * plugged, so they see placeholder version lines. deviceLinesAndMuteOptionOnConnect then plugs the
 * device, and the tests after it run connected. disconnectionClearsTheDeviceLines unplugs it last.
 * The emulator singleton, the global settings record and the shared settingsWindow carry state
 * from one test to the next.
 */
#include "support/EmulatorSettle.h"
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "core/model/FilterMath.h"
#include "core/shell/SystemSettings.h"
#include "core/shell/XdgAutostartStore.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/AppFont.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtCharts/QSplineSeries>
#include <QtTest>

#include <memory>

using namespace kvemu;

namespace {

// Chinese expected texts are written as UTF-8 literals, so they must go through fromUtf8 to
// compare equal to the window's QString texts.
QString zh(const char* text)
{
    return QString::fromUtf8(text);
}

// Reads the four version labels in the order model, software, hardware, program version. This
// matches the order of kEnglishNoDevice and of the connected lists below.
QStringList versionLines()
{
    const Ui_SystemSetting* ui = settingsWindow->ui;
    return {ui->label_dev_model->text(), ui->label_dev_softversion->text(), ui->label_dev_hardversion->text(),
            ui->label_Version->text()};
}

// The lines shown while no device has reported, with "..." and "Vx.xx" as placeholders. They are
// expected both before the plug and again after the unplug.
const QStringList kEnglishNoDevice{"Device Model:  ...", "Device software version:  Vx.xx",
                                   "Device hardware version:  Vx.xx",
                                   "KOVALIN Orvessa current version: V1.15"};

} // namespace

// The settings window as the main window builds and wires it, with the
// emulated device behind the window's own threads.
class tst_settingsinmainwindow : public QObject
{
    Q_OBJECT

    MainWindowFixture f;
    // Reference to the fixture's main window, usable only between f.start() in initTestCase and
    // f.stop() in cleanupTestCase.
    std::unique_ptr<MainWindow>& w = f.w;
    static EmulatedDevice& emu() { return EmulatedDevice::instance(); }

    // As the settings button opens it: version lines first, then shown.
    static void openSettings()
    {
        // The refresh comes before show, so the window never appears with stale device lines.
        settingsWindow->refreshVersionInfo();
        settingsWindow->show();
    }

private slots:
    // The emulator is reset and configured before f.start(), so the main window's threads meet a
    // device that is already configured but not yet plugged. The model, firmware and mute values
    // set here are what deviceLinesAndMuteOptionOnConnect later expects.
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        // The font is installed only when pictures are wanted. A failed install fails the whole
        // case.
        if (qEnvironmentVariableIsSet("KO_SCREENSHOT_DIR")) {
            // the program's own font, as the pictures should show it
            Q_INIT_RESOURCE(fonts);
            QVERIFY(installApplicationFont(
                QStringLiteral(":ThirdPartyResources/fonts/SourceHanSansCN-Bold.ttf")));
        }
        emu().reset(); // absent until a test plugs it
        emu().setModel(Model::Rodel);
        emu().setFirmware(0x102, 0x149);
        // Mute setting 1 is why the mute box is ticked once the device connects.
        emu().setMuteSetting(1);
        f.start();
        // A fixed window position so that opensCentredOverTheWindow has a known centre to compare
        // with.
        w->move(120, 90);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanupTestCase()
    {
        f.stop();
        emu().reset();
    }

    // Runs before any test opens the window. It checks how the main window built it: as an
    // application-modal dialog parented to the main window, with its mute box hidden, unticked and
    // disabled.
    void startsHiddenAsADialog()
    {
        QVERIFY(settingsWindow);
        QCOMPARE(settingsWindow->parentWidget(), static_cast<QWidget*>(w.get()));
        QVERIFY(settingsWindow->isWindow());
        QVERIFY(settingsWindow->windowFlags() & Qt::Dialog);
        QVERIFY(settingsWindow->isHidden());
        QCOMPARE(settingsWindow->windowModality(), Qt::ApplicationModal);
        QCOMPARE(settingsWindow->windowTitle(), QStringLiteral("SystemSetting"));
        // No device has reported its mute option.
        QCheckBox* mute = settingsWindow->ui->checkBox_mute;
        QVERIFY(mute->isHidden());
        QVERIFY(!mute->isChecked());
        QVERIFY(!mute->isEnabled());
    }

    // Language 0 gives the Chinese title and 1 gives the English one. Any other value leaves
    // whatever title was set before.
    void gearButtonTitlesRefreshesAndShows_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("Chinese") << 0 << zh("系统设置");
        QTest::newRow("English") << 1 << QStringLiteral("SystemSetting");
        QTest::newRow("other value keeps the title") << 2 << QStringLiteral("kept");
    }

    // The title is preset to "kept" so the row with value 2 can prove that no title was written.
    // The version label is cleared so a non-empty text afterwards proves the button ran the
    // refresh. The scope guard restores the language and hides the window even when a check fails.
    void gearButtonTitlesRefreshesAndShows()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        const int before = SystemSettings::Language;
        auto restore = qScopeGuard([before] {
            SystemSettings::setLanguage(before);
            settingsWindow->hide();
        });
        SystemSettings::setLanguage(language);
        settingsWindow->setWindowTitle(QStringLiteral("kept"));
        settingsWindow->ui->label_Version->clear();
        QTest::mouseClick(MainWindowTestAccess::ui(*w)->PButton_Set, Qt::LeftButton);
        QVERIFY(settingsWindow->isVisible());
        QCOMPARE(settingsWindow->windowTitle(), title);
        if (language == 0 || language == 1) // the version lines have texts in these two only
            QVERIFY(!settingsWindow->ui->label_Version->text().isEmpty());
    }

    void autoRunBoxReachesTheLoginEntry()
    {
        // The store reports where the login autostart entry for this application name lives. The
        // test reads that path directly.
        XdgAutostartStore store(QCoreApplication::applicationName());
        const bool before = SystemSettings::Auto_run;
        auto restore = qScopeGuard([before] {
            SystemSettings::setAuto_run(before);
            settingsWindow->hide();
        });
        openSettings();
        QCheckBox* box = settingsWindow->ui->checkBox_firing;
        // The box starts ticked so that the first click turns it off. The click at x=8 lands on
        // the indicator at the left edge of the box.
        box->setChecked(true);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); // off
        QVERIFY(!box->isChecked());
        // Turning the box off removes the entry file. Turning it on writes the file again with the
        // --autostart argument.
        QVERIFY(!QFile::exists(store.entryPath()));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); // on
        QVERIFY(box->isChecked());
        QVERIFY(QFile::exists(store.entryPath()));
        QVERIFY(store.entryBytes().contains("--autostart"));
    }

    // QTRY_COMPARE polls because the window may be placed after it is exposed. No device is
    // plugged yet, so the English placeholder lines are expected.
    void opensCentredOverTheWindow()
    {
        openSettings();
        QVERIFY(QTest::qWaitForWindowExposed(settingsWindow));
        const QPoint centre = w->geometry().center();
        QTRY_COMPARE(settingsWindow->geometry().center(), centre);
        QCOMPARE(versionLines(), kEnglishNoDevice);
        // pushButton_Reset, captioned "Save Changes", hides the settings window and leaves the
        // main window up.
        QTest::mouseClick(settingsWindow->ui->pushButton_Reset, Qt::LeftButton);
        QVERIFY(settingsWindow->isHidden());
        QVERIFY(w->isVisible());
    }

    // Band 1 is a peaking filter at 500 Hz with +6 dB, and band 0's gain is zeroed. The filtered
    // series should therefore read about 6 dB at the 500 Hz grid point. Ticking alignment shifts
    // the curve so that this point reads 0. Unticking brings the 6 dB back.
    void alignmentRedrawsTheFilteredCurve()
    {
        // Band 1 lifts 500 Hz by 6 dB; the filtered layer is shown.
        *EQ_L[1] = BandRecord{1, FilterPeaking, 500, 6.0, 0.707};
        EQ_L[0]->gain = 0.0;
        MainWindowTestAccess::ui(*w)->checkBox_combined->click();
        QVERIFY(MainWindowTestAccess::filteredShown(*w));
        auto levelAt500 = [this] {
            const QVector<QPointF> points =
                w->responseChart()->series(ResponseChart::FilteredSeries)->pointsVector();
            return points.value(DisplayGrid500Hz).y();
        };
        QVERIFY(qAbs(levelAt500() - 6.0) < 0.05);
        settingsWindow->ui->checkBox_Filrtered->click();
        QVERIFY(SystemSettings::Filtered_FR_alignment);
        QVERIFY(qAbs(levelAt500()) < 1e-9);
        settingsWindow->ui->checkBox_Filrtered->click();
        QVERIFY(qAbs(levelAt500() - 6.0) < 0.05);
    }

    void deviceLinesAndMuteOptionOnConnect()
    {
        // Waits until sending is enabled and the emulator is idle. Only then are the version lines
        // and the mute box expected to reflect the device's reports.
        emu().plug();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(emulatorSettled());
        QCOMPARE(versionLines(),
                 (QStringList{"Device Model:  Rodel", "Device software version:  V1.49",
                              "Device hardware version:  V1.02", "KOVALIN Orvessa current version: V1.15"}));
        QCheckBox* mute = settingsWindow->ui->checkBox_mute;
        QVERIFY(!mute->isHidden());
        QVERIFY(mute->isChecked());
        QVERIFY(mute->isEnabled());
    }

    // Index 0 switches everything to Chinese while connected. The status labels keep their
    // three-space padding. The sample rate, codec and model texts stay the same in both languages,
    // while the connection text is translated. The test ends on English, which the later tests
    // compare against.
    void switchWhileConnected()
    {
        settingsWindow->ui->comboBox->setCurrentIndex(0);
        QCOMPARE(sampleRateLabel->text(), QStringLiteral("   48kHz   "));
        QCOMPARE(audioCodeLabel->text(), QStringLiteral("   PCM   "));
        QCOMPARE(modelLabel->text(), QStringLiteral("   Rodel   "));
        QCOMPARE(connectionLabel->text(), zh("   已连接   "));
        QCOMPARE(settingsWindow->windowTitle(), zh("系统设置"));
        QCOMPARE(MainWindowTestAccess::ui(*w)->widget->ui->label->text(), zh("本地配置"));
        QCOMPARE(versionLines(),
                 (QStringList{zh("设备型号:  Rodel"), zh("设备软件版本:  V1.49"), zh("设备硬件版本:  V1.02"),
                              zh("KOVALIN Orvessa 当前版本: V1.15")}));
        QCOMPARE(settingsWindow->ui->pushButton_Reset->text(), zh("保存设置"));

        settingsWindow->ui->comboBox->setCurrentIndex(1);
        QCOMPARE(connectionLabel->text(), QStringLiteral("   Connected   "));
        QCOMPARE(sampleRateLabel->text(), QStringLiteral("   48kHz   "));
        QCOMPARE(settingsWindow->ui->pushButton_Reset->text(), QStringLiteral("Save Changes"));
        QCOMPARE(MainWindowTestAccess::ui(*w)->widget->ui->label->text(), QStringLiteral("Local Config"));
    }

    // Pictures for a look by eye: KO_SCREENSHOT_DIR=<folder>, taken from the
    // screen (xvfb-run with QT_QPA_PLATFORM=xcb): the settings window over the
    // connected main window, in English and in Chinese, with the program's font.
    void screenshots()
    {
        // Skipped unless a folder is given. English is taken first, then Chinese, and the window
        // is hidden between the two pictures.
        const QString dir = qEnvironmentVariable("KO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("KO_SCREENSHOT_DIR not set");
        for (int language : {1, 0}) {
            settingsWindow->ui->comboBox->setCurrentIndex(language);
            openSettings();
            QVERIFY(QTest::qWaitForWindowExposed(settingsWindow));
            // Half a second lets the window finish painting. grabWindow(0) takes the whole screen,
            // so the main window appears behind the dialog.
            QTest::qWait(500);
            const QPixmap screen = settingsWindow->screen()->grabWindow(0);
            const QString name = language == 1 ? QStringLiteral("/settings-english.png")
                                               : QStringLiteral("/settings-chinese.png");
            QVERIFY(screen.save(dir + name));
            settingsWindow->hide();
        }
        // Puts the language back to English for the tests that follow.
        settingsWindow->ui->comboBox->setCurrentIndex(1);
    }

    // Rows run in order on the one connected window. "unknown value" hides the box, and "on again"
    // proves that a later valid report shows it again.
    void muteReportsDriveTheBox_data()
    {
        QTest::addColumn<quint32>("report");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("off") << quint32(0) << true << false;
        QTest::newRow("on") << quint32(1) << true << true;
        QTest::newRow("unknown value") << quint32(5) << false << false;
        QTest::newRow("on again") << quint32(1) << true << true;
    }

    void muteReportsDriveTheBox()
    {
        QFETCH(quint32, report);
        QFETCH(bool, shown);
        QFETCH(bool, ticked);
        QSignalSpy announced(settingsWindow, &SystemSetting::update_Mute);
        // Clearing the written frames first means only traffic caused by this injected report is
        // checked.
        emu().clearWritten();
        emu().injectFrame(0x1116, report);
        QVERIFY(emulatorSettled());
        QCheckBox* mute = settingsWindow->ui->checkBox_mute;
        QCOMPARE(!mute->isHidden(), shown);
        QCOMPARE(mute->isChecked(), ticked);
        // Shown, not answered: nothing goes back to the device.
        QCOMPARE(announced.count(), 0);
        for (const Frame& f : emu().writtenFrames())
            QVERIFY(f.cmd != 0x1116);
    }

    void formatLockDisablesTheLanguageSelector()
    {
        QComboBox* selector = settingsWindow->ui->comboBox;
        // A 2822400 format report disables the language selector, and a 48000 report enables it
        // again.
        emu().injectFrame(0x1125, 2822400); // DSD
        QVERIFY(emulatorSettled());
        QVERIFY(!selector->isEnabled());
        emu().injectFrame(0x1125, 48000);
        QVERIFY(emulatorSettled());
        QVERIFY(selector->isEnabled());
    }

    void disconnectionClearsTheDeviceLines()
    {
        // Unplugging must emit device_config_clear exactly once. The lines then return to the
        // English placeholders, because the earlier tests left the language on English.
        QSignalSpy cleared(w.get(), &MainWindow::device_config_clear);
        emu().unplug();
        QTRY_COMPARE(cleared.count(), 1);
        QCOMPARE(versionLines(), kEnglishNoDevice);
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output has to be included here.
QTEST_MAIN(tst_settingsinmainwindow)
#include "tst_settingsinmainwindow.moc"
