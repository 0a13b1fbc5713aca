/*
 * Drives the main window's Import, Export and Help menus end to end and checks every place their
 * results land. ModalAnswers answers the file dialogs and message boxes in advance. Filter text
 * files go into the table being edited or into a new local or device configuration, and each test
 * then compares the tables, band rows, emulated device registers, local configuration files,
 * status bar and message boxes. Export tests check the bytes written, the proposed names and the
 * replace questions; help tests catch the addresses handed to the desktop. Every slot calls
 * startWindow first to reset global state and build a fresh window, and cleanup stops the fixture
 * after it.
 */
#define Q_TEST_QPIXMAPCACHE // QPixmapCache::totalUsed()
#include <QPixmapCache>

#include "support/AddressOpenerHook.h"
#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/FilterFileFixtures.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/TestFiles.h"

#include "core/curves/CurveCsvFile.h"
#include "core/curves/FilterImportBatch.h"
#include "core/curves/FilterTextFile.h"
#include "core/device/DeviceCommand.h"
#include "core/eq/BandFieldText.h"
#include "core/model/ConfigStores.h"
#include "core/presets/LocalConfigFiles.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/AddressOpener.h"
#include "gui/widgets/WebPages.h"

#include "core/model/ValueEncodings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>

// Catches the addresses the program hands to the desktop.
class HelpUrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address given to open, in arrival order. Tests compare the whole list, so a handler
    // that fires twice shows up as two entries.
    QList<QUrl> opened;
public slots:
    // Must stay a slot named "open": QDesktopServices::setUrlHandler is given this name as a
    // string and invokes the method by that name, so a rename leaves the handler unreachable.
    void open(const QUrl& url) { opened.append(url); }
};

namespace {

// Formats each frame of a run the same way EmulatedLink reports written frames, so that indexOfRun
// can look for a batch built from the tables among the frames the device received.
QStringList tokens(const RegisterRun& run)
{
    QStringList out;
    for (const auto& f : run)
        out << EmulatedLink::token(f.cmd, qint32(f.data));
    return out;
}

// The records of a table, one line each.
QStringList describe(const BandTable& table)
{
    QStringList lines;
    // Slot 0 is the preamp and is passed true, so it is described as a preamp. The list therefore
    // starts with the preamp and covers every slot up to BandTableSize, including any the device
    // never plays.
    for (int i = 0; i < BandTableSize; ++i)
        lines << describeBand(*table[i], i == 0);
    return lines;
}

// Where `part` stands in `all` as a contiguous run; -1 when it does not.
int indexOfRun(const QStringList& all, const QStringList& part)
{
    // The loop stops while the window still fits, so mid never runs short. An empty part matches
    // at 0, and a part longer than all returns -1 at once. Example: all {a,b,c,d} and part {c,d}
    // fail at i=0 and i=1 and return 2.
    for (int i = 0; i + part.size() <= all.size(); ++i) {
        if (all.mid(i, part.size()) == part)
            return i;
    }
    return -1;
}

} // namespace

// Each slot builds its own window through the shared fixture f. All state read here is global
// (EQ_L, EQ_R, configuration counts, emulated device), so every test resets what it changes,
// either through startWindow or through scope guards.
class tst_importexportmenus : public QObject
{
    Q_OBJECT

    BandWindowFixture f;

    MainWindow* w() const { return f.w.get(); }
    // The sidebar is the widget held in the window's ui, where the name editor for new
    // configurations appears.
    Workspace* sidebar() const { return MainWindowTestAccess::ui(*w())->widget; }

    // A fresh working folder, settings file and window in the given language.
    void startWindow(int language = 1)
    {
        // Runs before the window is constructed, so the constructor reads this test's folder and
        // settings and none left by an earlier test.
        clearWorkingFolder();
        loadOrCreateSystemSettings();
        // These flags outlive any one window, so they are reset here along with the working
        // folder.
        sourceCurveChosen = false;
        targetCurveChosen = false;
        // A file left waiting from an earlier test would otherwise be imported by this test's next
        // new configuration.
        pendingFilterFilePath.clear();
        Q_INIT_RESOURCE(resources);
        DeviceState::resetAll();
        writeSettingsWithLanguage(language);
        // Built only after the settings are written, so the window starts in the requested
        // language.
        f.w = std::make_unique<MainWindow>();
        f.w->show();
        // Lets the window's queued startup work run before the connect thread is stopped.
        QCoreApplication::processEvents();
        // the device is attached by hand: no polling meanwhile
        if (connectThread) {
            // Asks the thread to stop and waits for it to finish, so no polling frames land in the
            // emulated device while tests count written frames.
            connectThread->running = false;
            connectThread->wait();
        }
    }

    // Picks an entry by position. menusHoldTheirEntries checks that each action's data equals its
    // index, which keeps the MainWindow entry constants matched to these positions.
    void trigger(QMenu* menu, int entry) { menu->actions().at(entry)->trigger(); }

    // The feedback forms for one test; the build's come back when the guard goes.
    static auto setFeedbackPages(const QString& english, const QString& chinese)
    {
        // The caller must keep the returned guard in a named variable. A discarded guard is
        // destroyed at the end of the statement and restores the build's pages at once.
        const QString savedEnglish = WebPages::feedbackEnglish;
        const QString savedChinese = WebPages::feedbackChinese;
        WebPages::feedbackEnglish = english;
        WebPages::feedbackChinese = chinese;
        return qScopeGuard([savedEnglish, savedChinese] {
            WebPages::feedbackEnglish = savedEnglish;
            WebPages::feedbackChinese = savedChinese;
        });
    }
    // The user's cache folder, where the manual is put for the browser.
    static auto useCacheFolder(const QString& folder)
    {
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        // Records whether the variable existed at all, so that restoring unsets it instead of
        // leaving it set to an empty value.
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", folder.toLocal8Bit());
        return qScopeGuard([saved, wasSet] {
            if (wasSet)
                qputenv("XDG_CACHE_HOME", saved);
            else
                qunsetenv("XDG_CACHE_HOME");
        });
    }
    // What the device holds on one channel (1 or 2) for one band's registers,
    // as "status type frequency gain q" in register codes.
    QString deviceBand(int band, int channel, const BandRecord& like) const
    {
        // Reads parameters 5 down to 1 so the output order matches tableBand. Channel 2 registers
        // are found by adding 5 to the parameter. Only the status is read while the table's record
        // is off, because the rest is not sent then. A register never written shows as "none",
        // which no table value formats to.
        QStringList parts;
        for (int param = 5; param >= 1; --param) {
            if (param == 5 || like.status == 1) {
                const auto value = EmulatedLink::device().registerValue(
                    quint16(DeviceCommand::bandCode(band, param + (channel == 2 ? 5 : 0))));
                parts << (value ? QString::number(qint32(*value)) : QStringLiteral("none"));
            }
        }
        return parts.join(' ');
    }
    QString tableBand(const BandRecord& r) const
    {
        // Builds the same ordered string from the table through BandRegisterRun::registerValue, so
        // deviceBand and tableBand can be compared as one QCOMPARE per band.
        QStringList parts;
        for (int param = 5; param >= 1; --param) {
            if (param == 5 || r.status == 1)
                parts << QString::number(BandRegisterRun::registerValue(r, param));
        }
        return parts.join(' ');
    }
    // Every band and the preamp of the device's channel equal the table (disabled
    // bands by their status; the rest of their registers are not sent).
    void verifyDevicePlays(const BandTable& table, int channel)
    {
        // Checks bands 1 to 10 only. The table may hold more slots than this, and those are not
        // compared with the device.
        for (int band = 1; band <= 10; ++band)
            QCOMPARE(deviceBand(band, channel, *table[band]), tableBand(*table[band]));
        // The status register is always checked. The level register is checked only while the
        // preamp is on, and then through encodePreampRegister, so the comparison uses the same
        // encoding the program writes.
        const auto preampStatus = EmulatedLink::device().registerValue(channel == 2 ? 0x9C04 : 0x9C02);
        QVERIFY(preampStatus);
        QCOMPARE(qint32(*preampStatus), qint32(table[0]->status));
        if (table[0]->status == 1) {
            const auto level = EmulatedLink::device().registerValue(channel == 2 ? 0x9C03 : 0x9C01);
            QVERIFY(level);
            QCOMPARE(*level, encodePreampRegister(table[0]->gain));
        }
    }

    // Band gains as the device holds them: 0.5 dB steps on a half-dB device.
    static BandRecord played(BandRecord r)
    {
        // Gives the gain a half-dB device keeps. Per the rows of importedGainsAtTheDeviceStep, 6.1
        // becomes 6.0 and 0.9 becomes 1.0, while a tenth-dB device keeps both.
        r.gain = BandFieldText::deviceStepGain(r.gain, gainInTenthDb);
        return r;
    }
    // What the user is told after the count when a half-dB device rounds the
    // file's values: "Rounded to the device's steps: gains to 0.5 dB.", or nothing.
    static QString roundedOnHalfDb(const filterfiles::Expected& expected, bool frequencyRounded)
    {
        // Looks at no more than the first ten expected bands, the ones the device plays, and adds
        // the gain note once however many bands differ. Example: one band at 6.1 dB on a half-dB
        // device, with frequencies rounded, gives "Rounded to the device's steps: gains to 0.5 dB,
        // frequencies to 1 Hz.".
        QStringList steps;
        for (int i = 0; i < qMin(10, int(expected.bands.size())); ++i) {
            if (played(expected.bands[i]).gain != expected.bands[i].gain) {
                steps << QStringLiteral("gains to 0.5 dB");
                break;
            }
        }
        if (frequencyRounded)
            steps << QStringLiteral("frequencies to 1 Hz");
        return steps.isEmpty() ? QString()
                               : QStringLiteral("Rounded to the device's steps: %1.").arg(steps.join(", "));
    }
    static void verifyBands(const BandTable& table, const filterfiles::Expected& expected, int lastBand)
    {
        // Compares against played(expected), the value after device rounding, and stops at
        // lastBand or at the file's filter count, whichever comes first. Bands past the file's
        // filters are left to the caller.
        for (int i = 0; i < qMin(lastBand, int(expected.bands.size())); ++i)
            QCOMPARE(describeBand(*table[i + 1], false), describeBand(played(expected.bands[i]), false));
    }
    // The band rows show the table.
    void verifyRows(const BandTable& table)
    {
        for (int band = 1; band <= 10; ++band) {
            const BandRecord& r = *table[band];
            const QByteArray where = "row " + QByteArray::number(band);
            // Each field is checked with the same BandFieldText formatter the rows use, so a
            // change in gain or Q formatting shows up in one place only. The frequency carries an
            // "Hz" suffix.
            QVERIFY2(f.row(band).freqEdit->text() == QString::number(r.center_frequency) + "Hz", where);
            QVERIFY2(f.row(band).gainEdit->text() == BandFieldText::gainText(r.gain), where);
            QVERIFY2(f.row(band).qEdit->text() == BandFieldText::qText(r.q), where);
            QVERIFY2(f.row(band).enableBox->isChecked() == (r.status == 1), where);
        }
        // The preamp's gain is shown in its own line edit and not in a band row.
        QCOMPARE(MainWindowTestAccess::ui(*w())->gbox1_lineEdit->text(),
                 BandFieldText::gainText(table[0]->gain));
    }
    // Ctrl+S writes the selected local configuration; its file entries hold the tables.
    void verifyLocalFiles()
    {
        // Ctrl+S saves, so the JSON read below is what the window wrote just now and not what was
        // there before.
        QTest::keyClick(w(), Qt::Key_S, Qt::ControlModifier);
        const QPair<QString, const BandTable*> files[] = {{eqConfigFilePath, &EQ_L},
                                                          {eqConfigFilePath_R, &EQ_R}};
        // The left table goes to eqConfigFilePath and the right one to eqConfigFilePath_R, so each
        // channel is checked against its own file.
        for (const auto& [path, table] : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonObject entry;
            for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
                // Takes the entry whose index equals the selected configuration. If several match,
                // the last one read wins.
                if (v.toObject().value("index").toInt() == selectedConfigIndex)
                    entry = v.toObject();
            }
            QVERIFY2(!entry.isEmpty(), qPrintable(path));
            // The first space-separated field of eq_gain is compared with the preamp's status.
            QCOMPARE(entry.value("eq_gain").toString().section(' ', 0, 0).toInt(), int((*table)[0]->status));
            for (int band = 1; band <= BandCount; ++band) {
                const BandRecord& r = *(*table)[band];
                // Each band is stored as "status type frequency gain q". QString::number writes
                // the shortest form, so a gain of -1.5 is "-1.5" and a whole 3.0 is "3".
                QCOMPARE(entry.value(QStringLiteral("eq_%1").arg(band)).toString(),
                         QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(r.status)
                             .arg(r.type)
                             .arg(r.center_frequency)
                             .arg(QString::number(r.gain))
                             .arg(QString::number(r.q)));
            }
        }
    }
    // Every band of both tables on, with values no file has, so what an import leaves is seen.
    static void seedTables()
    {
        for (BandTable* table : {&EQ_L, &EQ_R}) {
            // The two channels are seeded differently (high shelf at -1.5 dB and -2.5 dB preamp on
            // the left, low shelf at +2.5 dB and -7.5 dB preamp on the right) so that a write into
            // the wrong table is seen.
            const bool right = table == &EQ_R;
            *(*table)[0] = BandRecord{1, 0, 0, right ? -7.5 : -2.5, 0.0};
            // Frequencies 3000 plus the band number (3001, 3002, …) and Q 2.25 are values the
            // filter fixtures do not use, so any band an import leaves alone still shows these
            // values.
            for (int band = 1; band <= BandCount; ++band)
                *(*table)[band] = BandRecord{1, right ? FilterLowShelf : FilterHighShelf, 3000 + band,
                                             right ? 2.5 : -1.5, 2.25};
        }
    }
    // Imports `path` by a road: "current" answers Yes, "new" New Configuration and names it.
    void importByRoad(const QString& path, const QString& road, ModalAnswers& answers)
    {
        answers.answerFile(path);
        // The Ok answer stands for the question's New Configuration button, and Yes imports into
        // the current table.
        answers.clickButton(road == QLatin1String("new") ? QMessageBox::Ok : QMessageBox::Yes);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        if (road == QLatin1String("new")) {
            // The editor appears only on the new-configuration road, and exactly one is expected.
            // Return accepts the name it proposes.
            const QList<CustomLineEdit*> editors = sidebar()->findChildren<CustomLineEdit*>();
            QVERIFY(editors.size() == 1);
            QTest::keyClick(editors.first(), Qt::Key_Return);
        }
        QCoreApplication::processEvents(); // the right side's deferred push
    }

    // What a channel of the device plays: each band's status, and its other
    // registers while it is on; the preamp's level while it is on, else none.
    QStringList devicePlays(int channel) const
    {
        // A register never written reads as "none", which keeps it apart from a register holding
        // zero.
        const auto held = [](quint16 code) {
            const auto value = EmulatedLink::device().registerValue(code);
            return value ? QString::number(qint32(*value)) : QStringLiteral("none");
        };
        const int offset = channel == 2 ? 5 : 0;
        QStringList plays;
        for (int band = 1; band <= 10; ++band) {
            QString line = held(quint16(DeviceCommand::bandCode(band, 5 + offset)));
            // The other four registers are listed only when the status register reads 1, mirroring
            // what is sent for a band that is on.
            if (line == QLatin1String("1")) {
                for (int param = 4; param >= 1; --param)
                    line += QLatin1Char(' ') + held(quint16(DeviceCommand::bandCode(band, param + offset)));
            }
            plays << QStringLiteral("band %1: %2").arg(band).arg(line);
        }
        // When the preamp is off, the zero level's encoding is reported instead of the stored
        // register. Two channels with different stored levels but the preamp off therefore compare
        // equal.
        const bool preampOn = held(channel == 2 ? 0x9C04 : 0x9C02) == QLatin1String("1");
        plays << QStringLiteral("preamp: %1")
                     .arg(preampOn ? held(channel == 2 ? 0x9C03 : 0x9C01)
                                   : QString::number(encodePreampRegister(0.0)));
        return plays;
    }
    // Exports the filters of the table being edited to `name`; its bytes.
    QByteArray exportFilters(const QString& name)
    {
        ModalAnswers answers;
        // The dialog is answered with an absolute path in the current folder, and the bytes are
        // then read back by the relative name, which relies on the current folder staying the
        // same.
        answers.answerFile(QDir::current().absoluteFilePath(name));
        trigger(MainWindowTestAccess::exportMenu(*w()), MainWindow::ExportFiltersEntry);
        return fileBytes(name);
    }
    // Answers the real save dialog with Return, as it proposes or after typing
    // `typed` over the proposed name; rejects it when it does not come up, so
    // the test fails instead of waiting.
    struct ReturnInSaveDialog
    {
        // Polls every 10 ms from the nested event loop the modal dialog runs. Once the dialog is
        // visible it reads the proposed name, types over it if asked, and presses Return. The
        // watchdog rejects whatever modal dialog is up after 5 s. The object has to outlive the
        // trigger call, or its timers stop with it.
        QTimer poll;
        QTimer watchdog;
        QString proposedName;
        explicit ReturnInSaveDialog(const QString& typed = QString())
        {
            QObject::connect(&poll, &QTimer::timeout, [this, typed] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                // Returns quietly until a visible file dialog is the active modal widget, so calls
                // that come before the dialog has opened are harmless.
                if (!dialog || !dialog->isVisible())
                    return;
                // Stopped before any key is sent, so a dialog still open after Return is not
                // answered a second time.
                poll.stop();
                // The name is recorded before anything is typed, so proposedName is the dialog's
                // own proposal. Without an edit of that object name it stays empty and Return goes
                // to the dialog.
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                proposedName = edit ? edit->text() : QString();
                // selectAll lets the typed text replace the proposal instead of being added to it.
                if (edit && !typed.isEmpty()) {
                    edit->selectAll();
                    QTest::keyClicks(edit, typed);
                }
                QTest::keyClick(edit ? static_cast<QWidget*>(edit) : dialog, Qt::Key_Return);
            });
            // Rejects any modal QDialog, not only file dialogs. It keeps firing every 5 s for as
            // long as the object lives.
            QObject::connect(&watchdog, &QTimer::timeout, [] {
                if (auto* stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    stuck->reject();
            });
            poll.start(10);
            watchdog.start(5000);
        }
    };

private slots:
    // Stops the fixture after every slot, pass or fail, so the next slot's startWindow starts from
    // a stopped device.
    void cleanup() { f.stop(); }

    void menusHoldTheirEntries_data()
    {
        // The language codes are the ones startWindow takes: 1 for English, 0 for Chinese.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("import");
        QTest::addColumn<QStringList>("exports");
        QTest::addColumn<QStringList>("help");
        QTest::newRow("English") << 1 << QStringList{"Target", "SourceFR", "Import Filters"}
                                 << QStringList{"Export filter FR", "Export filters"}
                                 << QStringList{"Reference Guide", "Problem feedback"};
        QTest::newRow("Chinese") << 0 << QStringList{"导入目标曲线", "导入源频响曲线", "导入滤波参数"}
                                 << QStringList{"导出频响曲线", "导出滤波参数"}
                                 << QStringList{"使用指南", "问题反馈"};
    }
    void menusHoldTheirEntries()
    {
        QFETCH(int, language);
        startWindow(language);
        QFETCH(QStringList, import);
        QFETCH(QStringList, exports);
        QFETCH(QStringList, help);
        const QPair<QMenu*, QStringList> expected[] = {{MainWindowTestAccess::importMenu(*w()), import},
                                                       {MainWindowTestAccess::exportMenu(*w()), exports},
                                                       {MainWindowTestAccess::helpMenu(*w()), help}};
        for (const auto& [menu, texts] : expected) {
            QStringList shown;
            // Each action's data must equal its position, because the handlers and trigger find
            // entries by index.
            for (int i = 0; i < menu->actions().size(); ++i) {
                shown << menu->actions()[i]->text();
                QCOMPARE(menu->actions()[i]->data().toInt(), i);
            }
            QCOMPARE(shown, texts);
        }
        // The tool buttons must hold the very same menu objects, so the menus reached through the
        // buttons and the ones checked here cannot drift apart.
        QCOMPARE(MainWindowTestAccess::ui(*w())->importToolButton->menu(),
                 MainWindowTestAccess::importMenu(*w()));
        QCOMPARE(MainWindowTestAccess::ui(*w())->toolButton_2->menu(),
                 MainWindowTestAccess::exportMenu(*w()));
        QCOMPARE(MainWindowTestAccess::ui(*w())->toolButton_3->menu(), MainWindowTestAccess::helpMenu(*w()));
    }

    // The language switch rebuilds the menus; the handlers still know every entry.
    void entriesAfterALanguageSwitch()
    {
        startWindow(1);
        // Changing the settings combo switches the language live, which rebuilds the menus while
        // the window stays open.
        settingsWindow->ui->comboBox->setCurrentIndex(0); // Chinese
        QCOMPARE(SystemSettings::Language, 0);
        QCOMPARE(MainWindowTestAccess::helpMenu(*w())->actions().value(1)->text(),
                 QStringLiteral("问题反馈"));
        const QString feedback = QStringLiteral("https://forms.test/zh");
        // Both forms are replaced for this test. The guard restores the build's values when the
        // slot returns.
        auto pages = setFeedbackPages(QStringLiteral("https://forms.test/en"), feedback);
        HelpUrlCatcher catcher;
        // Every https address goes to catcher.open instead of the desktop, so nothing is opened
        // for real.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        // After the rebuild the entry index must still reach the feedback handler, and the Chinese
        // form is expected because the language is now Chinese.
        trigger(MainWindowTestAccess::helpMenu(*w()), MainWindow::HelpProblemFeedbackEntry);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(feedback)});
        ModalAnswers answers;
        // No file answers are queued, so neither dialog picks a file. Only the questions they ask
        // are recorded.
        trigger(MainWindowTestAccess::exportMenu(*w()), MainWindow::ExportFiltersEntry);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportSourceEntry);
        // Two file questions prove both rebuilt entries still reach their handlers. The Chinese
        // caption shows the source import uses the new language's texts.
        QCOMPARE(answers.filesAsked.size(), 2);
        QCOMPARE(answers.filesAsked[0].filter, QStringLiteral("(*.txt)"));
        QCOMPARE(answers.filesAsked[1].caption, QStringLiteral("选择文件"));
    }

    // "Yes": the file goes into the table being edited, the panel shows it and
    // the device plays it; the other channel's table is untouched.
    void filtersIntoTheCurrentConfiguration_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<bool>("bom");
        // Three fixtures, each in four forms: plain L+R, L with CRLF, R with a BOM, and L+R with
        // both, so line endings and byte-order marks are covered in every mode.
        for (const char* fixture : {"tool with preamp", "older tool", "room measurement"}) {
            QTest::newRow(qPrintable(QString(fixture) + ", L+R")) << fixture << "L+R" << false << false;
            QTest::newRow(qPrintable(QString(fixture) + ", L, CRLF")) << fixture << "L" << true << false;
            QTest::newRow(qPrintable(QString(fixture) + ", R, BOM")) << fixture << "R" << false << true;
            QTest::newRow(qPrintable(QString(fixture) + ", L+R, CRLF BOM"))
                << fixture << "L+R" << true << true;
        }
    }
    void filtersIntoTheCurrentConfiguration()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, mode);
        QFETCH(bool, crlf);
        QFETCH(bool, bom);
        startWindow();
        // The device is attached before the mode is chosen, so mode changes and the import both
        // reach the emulated device.
        QVERIFY(f.attach());
        bandwindow::selectMode(w(), mode);
        QCoreApplication::processEvents();
        const filterfiles::Fixture file = filterfiles::byName(fixture);
        // The fixture text is rewritten with the row's line endings and byte-order mark before it
        // is saved as the user's file.
        const QString path = userFile("eq.txt", filterfiles::asUserFile(file.text, crlf, bom));
        const bool right = mode == QLatin1String("R");
        BandTable& active = right ? EQ_R : EQ_L;
        BandTable& other = right ? EQ_L : EQ_R;
        // Taken before the import. The other table must come out unchanged, and the active preamp
        // is kept when the file has none.
        const QStringList otherBefore = describe(other);
        const BandRecord preampBefore = *active[0];

        ModalAnswers answers;
        answers.answerFile(path);
        answers.clickButton(QMessageBox::Yes);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        QCoreApplication::processEvents(); // a deferred push on the right side

        // One file question, asked with the caption and filter of the filter import.
        QCOMPARE(answers.filesAsked.size(), 1);
        QCOMPARE(answers.filesAsked[0].caption, QStringLiteral("Open TXT File"));
        QCOMPARE(answers.filesAsked[0].filter, QStringLiteral("TXT Files (*.txt)"));
        // the room measurement's eleventh filter is left out, and the user is told
        const bool leftOut = file.expected.bands.size() > 10;
        // When a filter had to be left out, a second box reports it. Otherwise the only box is the
        // question, and the count goes to the status bar.
        QCOMPARE(answers.asked.size(), leftOut ? 2 : 1);
        QCOMPARE(answers.asked[0].title, QStringLiteral("Kovalin"));
        QCOMPARE(answers.asked[0].text, QStringLiteral("Do you want to import the current configuration"));
        QCOMPARE(answers.asked[0].buttons.size(), 3);
        QVERIFY(answers.asked[0].buttons.contains("New Configuration"));
        // in "L/R" the user hears which channel was filled
        const QString count = mode == QLatin1String("L+R") ? QStringLiteral("10 filters read.")
                              : right ? QStringLiteral("10 filters read into the right channel.")
                                      : QStringLiteral("10 filters read into the left channel.");
        // and what the half-dB device rounds
        const QString rounded = roundedOnHalfDb(file.expected, false);
        // The report starts with the count, then the rounding note if there is one, each on its
        // own line.
        if (leftOut) {
            QVERIFY(
                answers.asked[1].text.startsWith(rounded.isEmpty() ? count + "\n" : count + "\n" + rounded));
            QVERIFY(answers.asked[1].text.contains("Left out: filter 11, the device has 10 bands."));
        } else {
            QCOMPARE(MainWindowTestAccess::ui(*w())->statusbar->currentMessage(),
                     rounded.isEmpty() ? count : count + " " + rounded);
        }

        // The first ten bands must hold the file's filters as the device plays them.
        verifyBands(active, file.expected, 10);
        QCOMPARE(describe(other), otherBefore);
        // A preamp line in the file replaces the active preamp, with status 1 and the file's
        // level. Without one, the preamp stays as it was.
        if (file.expected.hasPreamp)
            QCOMPARE(describeBand(*active[0], true), QStringLiteral("1 %1").arg(file.expected.preampDb));
        else
            QCOMPARE(describeBand(*active[0], true), describeBand(preampBefore, true));
        // the panel shows band 1 as the file has it
        const BandRecord& first = file.expected.bands[0];
        // The row shows the gain after rounding to the device step, while the frequency and on
        // state are shown as the file has them.
        QCOMPARE(f.row(1).freqEdit->text(), QString::number(first.center_frequency) + "Hz");
        QCOMPARE(f.row(1).gainEdit->text(), BandFieldText::gainText(played(first).gain));
        QCOMPARE(f.row(1).enableBox->isChecked(), first.status == 1);
        // and the device plays it
        if (mode != QLatin1String("R"))
            verifyDevicePlays(EQ_L, 1);
        // Channel 1 plays the left table in L and L+R. Channel 2 plays the active table in R and
        // L+R, and in L+R the active table is EQ_L, so both channels must play the left table.
        if (mode != QLatin1String("L"))
            verifyDevicePlays(active, 2);
    }

    // The style keeps its pictures of buttons per palette, and every widget
    // styled by a sheet gets a palette of its own: an import question made
    // anew each time left a set of pictures behind that nothing drew again.
    void repeatedImportsLeaveNoButtonPicturesBehind()
    {
        startWindow();
        QVERIFY(f.attach());
        // The same file is imported every time, so the question box is always built the same way.
        const QString path = userFile("eq.txt", filterfiles::toolFileWithPreamp().text);
        // One list per showing, holding the cacheKey of each button's palette. Equal keys mean the
        // palettes are shared and not made anew.
        QList<QList<qint64>> palettes; // per showing, the palette of each button
        const auto importOnce = [&] {
            ModalAnswers answers;
            answers.answerFile(path);
            // grab paints the box as it would appear on screen, filling the style's cache for its
            // buttons before they are counted.
            answers.answerDialog([&palettes](QDialog* d) {
                auto* box = qobject_cast<QMessageBox*>(d);
                box->grab(); // painted as on the screen
                QList<qint64> shown;
                for (QAbstractButton* button : box->buttons())
                    shown << button->palette().cacheKey();
                palettes << shown;
                box->button(QMessageBox::Yes)->click();
                return box->result();
            });
            trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
            QCoreApplication::processEvents();
            // Boxes removed with deleteLater are really destroyed here, before the cache is
            // measured or the next import starts.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return answers.asked.size() == 1 && answers.unanswered == 0;
        };
        // Two imports before measuring, so whatever the first showings put into the cache is
        // already there.
        for (int i = 0; i < 2; ++i)
            QVERIFY(importOnce());
        // in whole megabytes: sixty imports that each left pictures behind made it two more
        const int cacheBefore = QPixmapCache::totalUsed();
        // Sixty more imports must leave the cache exactly as large as before.
        for (int i = 0; i < 60; ++i)
            QVERIFY(importOnce());
        QCOMPARE(QPixmapCache::totalUsed(), cacheBefore);
        // 62 showings: the two warm-up imports and the sixty measured ones.
        QCOMPARE(palettes.size(), 62);
        // Every showing must use the same palettes as the first one.
        for (const QList<qint64>& shown : palettes)
            QCOMPARE(shown, palettes.first());
    }

    // Whatever the question was answered with last time, this time's answer
    // is this time's: a box closed without a button cancels, and Return takes
    // Yes, the button that has the focus when the question is shown, not the
    // one clicked last time.
    void eachImportQuestionIsAnsweredAnew()
    {
        startWindow();
        QVERIFY(f.attach());
        const QString path = userFile("eq.txt", filterfiles::toolFileWithPreamp().text);
        seedTables();
        const QStringList seeded = describe(EQ_L);
        ModalAnswers answers;
        // Each import reseeds both tables first, so every answer is judged against the same seeded
        // state.
        const auto importWith = [&](std::function<int(QDialog*)> answer) {
            seedTables();
            answers.answerFile(path);
            if (answer)
                answers.answerDialog(std::move(answer));
            trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
            QCoreApplication::processEvents();
        };
        // Gives the button focus the way a mouse press would before clicking it. This makes the
        // clicked button the focused one for the next showing, unless the box is built anew.
        const auto clickWithFocus = [](QMessageBox::StandardButton which) {
            return [which](QDialog* d) {
                QAbstractButton* button = qobject_cast<QMessageBox*>(d)->button(which);
                button->setFocus(Qt::MouseFocusReason); // as a click with the mouse gives it
                button->click();
                return d->result();
            };
        };

        // Each round asks three times: Yes imports, closing without a button counts as unanswered,
        // and No. Neither of the last two may change the seeded left table.
        for (int round = 0; round < 2; ++round) {
            importWith(clickWithFocus(QMessageBox::Yes));
            verifyBands(EQ_L, filterfiles::toolFileWithPreamp().expected, 10);
            importWith(nullptr); // closed without a button
            // unanswered goes up by one per round, so after round 0 it is 1 and after round 1 it
            // is 2.
            QCOMPARE(answers.unanswered, round + 1);
            QCOMPARE(describe(EQ_L), seeded);
            importWith(clickWithFocus(QMessageBox::No));
            QCOMPARE(describe(EQ_L), seeded);
        }
        // The last showing presses Return on whichever widget has the focus and records the text
        // of the button it clicked.
        QString returnTook;
        importWith([&returnTook](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            QObject::connect(box, &QMessageBox::buttonClicked,
                             [&returnTook](QAbstractButton* button) { returnTook = button->text(); });
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            // Disconnected before the box goes away, because the lambda holds a reference to a
            // local that ends with the test.
            QObject::disconnect(box, &QMessageBox::buttonClicked, nullptr, nullptr);
            return box->result();
        });
        QCOMPARE(returnTook, QStringLiteral("Yes"));
        verifyBands(EQ_L, filterfiles::toolFileWithPreamp().expected, 10);
        // Seven questions: three per round over two rounds, plus the Return one.
        QCOMPARE(answers.asked.size(), 7);
    }

    // A file from which no filter can be read changes nothing and says so.
    void noFilterFileChangesNothingAndTellsTheUser_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // A curve file: every line is quoted as not understood, numbered from 1.
        QTest::newRow("a curve file")
            << filterfiles::curveFileNotFilters()
            << QStringLiteral("No filter could be read from this file. Nothing was "
                              "changed.\nLines not understood:\nline 1: Frequency,SPL\n"
                              "line 2: 20,80.1\nline 3: 100,82.5\nline 4: 1000,85.0\n"
                              "line 5: 10000,79.9");
        // A preamp line alone gives the reason "it holds no filter line", with no list of lines.
        QTest::newRow("preamp line only")
            << QByteArray("Preamp: -6.5 dB\n")
            << QStringLiteral(
                   "No filter could be read from this file: it holds no filter line. Nothing was changed.");
        QTest::newRow("unknown type words only")
            << QByteArray("Preamp: -6.5 dB\nFilter 1: ON QQ Fc 100 Hz Gain 1 dB Q 1\n")
            << QStringLiteral("No filter could be read from this file. Nothing was changed.\nLines not "
                              "understood:\nline 2: Filter 1: ON QQ Fc 100 Hz Gain 1 dB Q 1");
        QTest::newRow("empty") << QByteArray()
                               << QStringLiteral("No filter could be read from this file: the file is empty. "
                                                 "Nothing was changed.");
        // The explicit length of 16 keeps the embedded zero bytes, which the char-pointer
        // constructor without a length would stop at.
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                  << QStringLiteral(
                                         "No filter could be read from this file: it is not a text "
                                         "file. Nothing was changed.");
        // The same filter text that imports in other tests, encoded as UTF-16, must be refused
        // with the advice to save it as UTF-8 or ASCII.
        QTest::newRow("UTF-16") << filterfiles::utf16(filterfiles::toolFileWithPreamp().text)
                                << QStringLiteral(
                                       "No filter could be read from this file: it is UTF-16 text. Save it "
                                       "as UTF-8 or ASCII text and import it again. Nothing was changed.");
    }
    void noFilterFileChangesNothingAndTellsTheUser()
    {
        QFETCH(QByteArray, content);
        startWindow();
        QVERIFY(f.attach());
        // A path waiting from earlier must outlive a failed read untouched.
        pendingFilterFilePath = QStringLiteral("earlier.txt");
        const QStringList left = describe(EQ_L);
        const QStringList right = describe(EQ_R);
        // send_tianjia must never be emitted when nothing could be read.
        QSignalSpy newConfig(w(), &MainWindow::send_tianjia);
        ModalAnswers answers;
        answers.answerFile(userFile("bad.txt", content));
        // Ok closes the error box. The boxes asked below show that no import question was asked
        // before it.
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        QCoreApplication::processEvents();

        QCOMPARE(answers.asked.size(), 1); // the message, no question
        QCOMPARE(answers.asked[0].title, QStringLiteral("Error"));
        // QTEST compares against the row's message column.
        QTEST(answers.asked[0].text, "message");
        QCOMPARE(describe(EQ_L), left);
        QCOMPARE(describe(EQ_R), right);
        // Nothing at all was written to the device.
        QCOMPARE(EmulatedLink::writtenFrames(), QString());
        QCOMPARE(newConfig.count(), 0);
        QCOMPARE(pendingFilterFilePath, QStringLiteral("earlier.txt"));
    }

    void builtInPresetRefusesFilterImportOnly()
    {
        startWindow();
        // The three globals are saved first, and the guard puts them back when the slot returns,
        // whatever the outcome.
        const bool supported = deviceConfigSupported;
        const QString kind = biaozhi_name;
        const QString name = selectedDeviceConfigName;
        auto restore = qScopeGuard([=] {
            deviceConfigSupported = supported;
            biaozhi_name = kind;
            selectedDeviceConfigName = name;
        });
        // These three values together make the window refuse the filter import.
        deviceConfigSupported = false;
        biaozhi_name = QStringLiteral("yyyy");
        selectedDeviceConfigName = QStringLiteral("Bass 1");

        ModalAnswers answers;
        answers.clickButton(QMessageBox::Yes);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        // Refused before any file dialog opens.
        QCOMPARE(answers.filesAsked.size(), 0);
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text,
                 QStringLiteral("The preset configuration cannot be modified. Please switch "
                                "to another local configuration or machine configuration"));
        // The refusal offers a single OK button.
        QCOMPARE(answers.asked[0].buttons, QStringList{"OK"});
        // curve imports are not refused
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportTargetEntry);
        // The curve import from the same menu still asks for a file.
        QCOMPARE(answers.filesAsked.size(), 1);
    }

    // Cancel (or Escape) keeps the file a waiting new configuration was asked with.
    void cancelKeepsThePendingFile_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelKeepsThePendingFile()
    {
        QFETCH(bool, escape);
        startWindow();
        pendingFilterFilePath = QStringLiteral("earlier.txt");
        const QStringList left = describe(EQ_L);
        QSignalSpy newConfig(w(), &MainWindow::send_tianjia);
        ModalAnswers answers;
        answers.answerFile(userFile("eq.txt", filterfiles::olderToolFile().text));
        // In the Escape row no button is queued, so the question closes without one.
        if (!escape)
            answers.clickButton(QMessageBox::No);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        // The question was asked once, and neither answer changed the tables, emitted send_tianjia
        // or replaced the waiting path.
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(pendingFilterFilePath, QStringLiteral("earlier.txt"));
        QCOMPARE(describe(EQ_L), left);
        QCOMPARE(newConfig.count(), 0);

        // a cancelled file dialog clears it: a waiting configuration then imports nothing
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        QCOMPARE(pendingFilterFilePath, QString());
        // No question this time: a cancelled file dialog reads nothing and asks nothing.
        QCOMPARE(answers.asked.size(), 1);
    }

    // "New Configuration": the sidebar's name editor makes and selects a new
    // local row, then reports it; both tables get the file, the device the
    // 116-frame batch, each channel from its table.
    void filtersIntoANewConfiguration_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("mode");
        for (const char* fixture : {"tool with preamp", "room measurement"}) {
            // Two fixtures in each of the three modes, so the new configuration is checked
            // whichever channel was being edited.
            for (const char* mode : {"L+R", "L", "R"})
                QTest::newRow(qPrintable(QString(fixture) + ", " + mode)) << fixture << mode;
        }
    }
    void filtersIntoANewConfiguration()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, mode);
        startWindow();
        QVERIFY(f.attach());
        bandwindow::selectMode(w(), mode);
        QCoreApplication::processEvents();
        const filterfiles::Fixture file = filterfiles::byName(fixture);
        const QString path = userFile("eq.txt", file.text);
        // the right channel differs where the file sets nothing; the new
        // configuration starts as a copy of the current one
        EQ_R[0]->gain = -7.5;
        EQ_R[0]->status = 1;

        // The new row's index is the count before the import. Checked below to be 1, so the window
        // starts with one local configuration.
        const int newRow = localConfigCount;
        // what the device gets from the new configuration's selection on
        QMetaObject::Connection fromSwitch =
            connect(sidebar(), &Workspace::radio_Change, this, [] { EmulatedLink::device().clearWritten(); });
        // The guard disconnects the lambda even when a QCOMPARE returns early.
        auto disconnectSwitch = qScopeGuard([fromSwitch] { QObject::disconnect(fromSwitch); });
        // workspace_finish marks the new configuration as applied. close_device_save_config must
        // stay silent for a local configuration.
        QSignalSpy finished(sidebar(), &Workspace::workspace_finish);
        QSignalSpy deviceSave(w(), &MainWindow::close_device_save_config);
        ModalAnswers answers;
        answers.answerFile(path);
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        const QList<CustomLineEdit*> editors = sidebar()->findChildren<CustomLineEdit*>();
        QCOMPARE(editors.size(), 1);
        // The editor proposes "Imported1" for the first imported configuration.
        QCOMPARE(editors.first()->text(), QStringLiteral("Imported1"));
        QCOMPARE(finished.count(), 0); // nothing applied before the name
        QTest::keyClick(editors.first(), Qt::Key_Return);
        // The frames are read once right after Return and again after queued events run. In L and
        // L+R the second read is expected to be empty, since all frames came before the first
        // read.
        const QStringList written = EmulatedLink::writtenFrames().split(' ');
        QCoreApplication::processEvents(); // the right side's deferred push
        const QStringList later = EmulatedLink::writtenFrames().split(' ', Qt::SkipEmptyParts);

        QCOMPARE(finished.count(), 1);
        // With one configuration before the import, the new one is row 1 and the count becomes 2.
        QCOMPARE(newRow, 1);
        QCOMPARE(localConfigCount, 2);
        QCOMPARE(sidebar()->localRadios().at(newRow)->text(), QStringLiteral("Imported1"));
        QVERIFY(sidebar()->localRadios().at(newRow)->isChecked());
        QCOMPARE(selectedConfigIndex, newRow);
        // These compare pointers: EQ_L and EQ_R must now point at the new configuration's own
        // records and not at copies of them.
        for (int k = 0; k < BandTableSize; ++k) {
            QCOMPARE(EQ_L[k], localConfigs[newRow]->bands[k]);
            QCOMPARE(EQ_R[k], localConfigs_R[newRow]->bands[k]);
        }
        verifyBands(EQ_L, file.expected, 10);
        verifyBands(EQ_R, file.expected, 10);
        // With a preamp line, both channels get its level. Without one, both preamps are off.
        if (file.expected.hasPreamp) {
            QCOMPARE(EQ_L[0]->gain, file.expected.preampDb);
            QCOMPARE(EQ_R[0]->gain, file.expected.preampDb);
        } else {
            // the new configuration is the file: no preamp line, no preamp
            QCOMPARE(EQ_L[0]->status, quint8(0));
            QCOMPARE(EQ_R[0]->status, quint8(0));
        }

        const bool both = mode == QLatin1String("L+R");
        // In L+R both channels are built from EQ_L. Otherwise each channel comes from its own
        // table.
        const QStringList batch = tokens(FilterImportBatch::frames(EQ_L, both ? EQ_L : EQ_R));
        QCOMPARE(batch.size(), 116);
        // The batch must appear unbroken among the written frames, and its position tells which
        // push came first.
        const int at = indexOfRun(written, batch);
        QVERIFY2(at >= 0, qPrintable(written.join(' ')));
        // In R the batch must come first with a later push after it. Otherwise the batch must end
        // the written frames with nothing coming later.
        if (mode == QLatin1String("R")) {
            // the refresh only queued its push: the batch first, the push after it
            QCOMPARE(at, 0);
            QVERIFY(!later.isEmpty());
        } else {
            // the refresh pushed inside the handler, the batch follows
            QVERIFY(at > 0);
            QCOMPARE(at + batch.size(), written.size());
            QVERIFY(later.isEmpty());
        }
        // the device plays what the tables hold, on both channels
        verifyDevicePlays(EQ_L, 1);
        verifyDevicePlays(both ? EQ_L : EQ_R, 2);
        QCOMPARE(deviceSave.count(), 0); // a local configuration: nothing to store in the device
    }

    // Every variant of filter file users bring, by both roads: the band rows,
    // the tables, the device and the local files agree with what the file
    // says, and the user hears what was read and what was left out.
    void everyVariantByBothRoads_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("mode");
        const QList<filterfiles::Variant> all = filterfiles::variants();
        // Every variant is imported by both roads in L+R and in R, so each file form meets each
        // destination.
        for (int i = 0; i < all.size(); ++i) {
            for (const char* road : {"current", "new"}) {
                for (const char* mode : {"L+R", "R"})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(all[i].name, road, mode)))
                        << i << QString(road) << QString(mode);
            }
        }
    }
    void everyVariantByBothRoads()
    {
        QFETCH(int, index);
        QFETCH(QString, road);
        QFETCH(QString, mode);
        const filterfiles::Variant v = filterfiles::variants().at(index);
        startWindow();
        QVERIFY(f.attach());
        bandwindow::selectMode(w(), mode);
        seedTables();
        // config_update_ui shows the seeded tables in the rows before the import, so the rows
        // checked later show what the import changed.
        w()->config_update_ui();
        QCoreApplication::processEvents();
        // Frames from seeding and mode selection are dropped, so the frame check on the refused
        // path counts only the import's own frames.
        EmulatedLink::device().clearWritten();
        const bool both = mode == QLatin1String("L+R");
        const bool newRoad = road == QLatin1String("new");
        BandTable& active = both ? EQ_L : EQ_R;
        const QStringList leftBefore = describe(EQ_L);
        const QStringList rightBefore = describe(EQ_R);
        // Counted before the import. The new road must add exactly one local configuration.
        const int configsBefore = localConfigCount;

        ModalAnswers answers;
        // A variant with an encoding set is refused before any question: one box naming the
        // encoding, and nothing changed or written.
        if (!v.encoding.isEmpty()) {
            // nothing read: nothing asked, nothing changed, the reason told
            answers.answerFile(userFile("eq.txt", v.text));
            trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
            QCOMPARE(answers.asked.size(), 1);
            QVERIFY2(answers.asked[0].text.contains(v.encoding), qPrintable(answers.asked[0].text));
            QCOMPARE(describe(EQ_L), leftBefore);
            QCOMPARE(describe(EQ_R), rightBefore);
            QCOMPARE(localConfigCount, configsBefore);
            QCOMPARE(EmulatedLink::writtenFrames(), QString());
            return;
        }
        importByRoad(userFile("eq.txt", v.text), road, answers);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(localConfigCount, configsBefore + (newRoad ? 1 : 0));

        // the tables: the file's filters, the rest switched off
        const int read = int(v.expected.bands.size());
        verifyBands(active, v.expected, 10);
        // Bands after the file's last filter must be off in the active table.
        for (int band = read + 1; band <= BandCount; ++band)
            QVERIFY2(active[band]->status == 0, qPrintable(QStringLiteral("band %1").arg(band)));
        for (int band = 1; band <= BandCount; ++band) {
            // Every band, read or not, ends up with Q within 0.1 to 15 and with a gain already on
            // the device's step. Rounding it again must change nothing.
            QVERIFY(active[band]->q >= 0.1 && active[band]->q <= 15.0);
            QCOMPARE(active[band]->gain, BandFieldText::deviceStepGain(active[band]->gain, gainInTenthDb));
        }
        // The preamp takes the file's level when the file has a preamp line. Otherwise the new
        // road gives the default record and the current road keeps what the active table had.
        if (v.expected.hasPreamp)
            QCOMPARE(describeBand(*active[0], true), QStringLiteral("1 %1").arg(v.expected.preampDb));
        else if (newRoad)
            QCOMPARE(describeBand(*active[0], true), describeBand(DefaultBandRecord, true));
        else
            QCOMPARE(describeBand(*active[0], true), (both ? leftBefore : rightBefore).at(0));
        // A new configuration starts from defaults, so bands the file does not fill must equal
        // DefaultBandRecord and not the seeded values.
        if (newRoad) {
            // the new configuration is the file: default bands where it has none
            for (int band = read + 1; band <= BandCount; ++band)
                QCOMPARE(describeBand(*active[band], false), describeBand(DefaultBandRecord, false));
        }
        // The new road in L+R fills both tables the same way, every slot included.
        if (newRoad && both)
            QCOMPARE(describe(EQ_R), describe(EQ_L)); // one set of bands, band 11 included
        // The current road leaves the table not being edited exactly as seeded.
        if (!newRoad)
            QCOMPARE(describe(both ? EQ_R : EQ_L), both ? rightBefore : leftBefore);

        // the rows, the device and the files
        verifyRows(active);
        // In L+R channel 1 is checked against the left table. Channel 2 is always checked against
        // the active table.
        if (both)
            verifyDevicePlays(EQ_L, 1);
        verifyDevicePlays(active, 2);
        // The saved local files must agree with the tables too.
        verifyLocalFiles();

        // what the user is told
        // "Yes" in "L/R" fills the chosen channel only, and says which
        const QString count = !newRoad && !both
                                  ? QStringLiteral("%1 filters read into the right channel.").arg(read)
                                  : QStringLiteral("%1 filters read.").arg(read);
        // and what the half-dB device rounds, in the same line or the box's next
        const QString rounded = roundedOnHalfDb(v.expected, v.frequencyRounded);
        // Nothing left out, no unread line, no named value: the question is the only box, and the
        // count and rounding note go to the status bar on one line.
        if (v.leftOut == 0 && v.unreadLines.isEmpty() && v.named.isEmpty()) {
            QCOMPARE(answers.asked.size(), 1); // the question alone
            QCOMPARE(MainWindowTestAccess::ui(*w())->statusbar->currentMessage(),
                     rounded.isEmpty() ? count : count + " " + rounded);
        } else {
            // Otherwise a second box holds the report, starting with the count and the rounding
            // note, each on its own line.
            QCOMPARE(answers.asked.size(), 2);
            const QString told = answers.asked[1].text;
            QVERIFY2(told.startsWith(rounded.isEmpty() ? count + "\n" : count + "\n" + rounded + "\n"),
                     qPrintable(told));
            // Filters past ten are named as a range. For example, two left out gives "filters
            // 11-12".
            if (v.leftOut > 0)
                QVERIFY2(told.contains(QStringLiteral("filters 11-%1").arg(10 + v.leftOut)),
                         qPrintable(told));
            // Each unread line is quoted by its line number, and each value the variant names must
            // appear in the report.
            for (int line : v.unreadLines)
                QVERIFY2(told.contains(QStringLiteral("line %1: ").arg(line)), qPrintable(told));
            for (const QString& value : v.named)
                QVERIFY2(told.contains(value), qPrintable(told));
        }
    }

    // Imported gains are what the device plays: on a half-dB device the
    // nearest half decibel (rounded, not cut), on a tenth-dB device the tenth;
    // rows, device, export agree.
    void importedGainsAtTheDeviceStep_data()
    {
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QList<double>>("gains");
        // Per these rows, a half-dB device turns 0.9 into 1.0 (nearest, not cut to 0.5) and -4.7
        // into -4.5. On both devices, 12.7 and -12.7 end up at 12.0 and -12.0.
        const QList<double> half{6.0, -4.5, 3.0, 1.0, 12.0, 0.0, -12.0};
        const QList<double> tenth{6.1, -4.7, 3.2, 0.9, 12.0, -0.2, -12.0};
        QTest::newRow("half dB, current") << false << "current" << half;
        QTest::newRow("half dB, new") << false << "new" << half;
        QTest::newRow("tenth dB, current") << true << "current" << tenth;
        QTest::newRow("tenth dB, new") << true << "new" << tenth;
    }
    void importedGainsAtTheDeviceStep()
    {
        QFETCH(bool, tenthDb);
        QFETCH(QString, road);
        QFETCH(QList<double>, gains);
        startWindow();
        QVERIFY(f.attach());
        // The device step is set before the import. The guard puts the half-dB default back for
        // later slots.
        DeviceState::setGainInTenthDb(tenthDb);
        auto restore = qScopeGuard([] { DeviceState::setGainInTenthDb(false); });
        bandwindow::selectMode(w(), "L+R");
        // Seven bands whose gains fall between steps, plus a preamp of -6.1 dB.
        const QByteArray text = "Preamp: -6.1 dB\n"
                                "Filter 1: ON PK Fc 100 Hz Gain 6.1 dB Q 1\n"
                                "Filter 2: ON PK Fc 200 Hz Gain -4.7 dB Q 1\n"
                                "Filter 3: ON PK Fc 300 Hz Gain 3.2 dB Q 1\n"
                                "Filter 4: ON PK Fc 400 Hz Gain 0.9 dB Q 1\n"
                                "Filter 5: ON PK Fc 500 Hz Gain 12.7 dB Q 1\n"
                                "Filter 6: ON PK Fc 600 Hz Gain -0.2 dB Q 1\n"
                                "Filter 7: ON PK Fc 700 Hz Gain -12.7 dB Q 1\n";
        ModalAnswers answers;
        importByRoad(userFile("eq.txt", text), road, answers);
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < gains.size(); ++i) {
            const int band = i + 1;
            // The new road fills the right table too, so it is checked there as well.
            QCOMPARE(EQ_L[band]->gain, gains[i]);
            if (road == QLatin1String("new"))
                QCOMPARE(EQ_R[band]->gain, gains[i]);
            // The row shows the gain as the table holds it, through the same formatter.
            QCOMPARE(f.row(band).gainEdit->text(), BandFieldText::gainText(gains[i]));
            const auto code = EmulatedLink::device().registerValue(quint16(DeviceCommand::bandCode(band, 3)));
            QVERIFY(code);
            // Parameter 3 holds the gain in device steps: gain × 2 on a half-dB device, gain × 10
            // on a tenth-dB device. For example, -4.5 dB gives -9, and 6.1 dB gives 61 in tenths.
            QCOMPARE(qint32(*code), qint32(std::lround(gains[i] * (tenthDb ? 10 : 2))));
        }
        QCOMPARE(EQ_L[0]->gain, -6.1); // the preamp register holds tenths on every device
        // the export writes what plays
        answers.answerFile(QDir::current().absoluteFilePath("out.txt"));
        trigger(MainWindowTestAccess::exportMenu(*w()), MainWindow::ExportFiltersEntry);
        QFile out("out.txt");
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QString exported = QString::fromLatin1(out.readAll());
        for (int i = 0; i < gains.size(); ++i) {
            // 'g' with 6 digits writes 6.0 as "6" and -4.5 as "-4.5", the form the exported lines
            // are expected to use.
            QVERIFY2(exported.contains(QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB")
                                           .arg(i + 1)
                                           .arg(100 * (i + 1))
                                           .arg(QString::number(gains[i], 'g', 6))),
                     qPrintable(exported));
        }
    }

    // "New Configuration" while a device configuration is active: the
    // sidebar's editor makes the next device slot, stores it in the device,
    // selects it and reports it; the filters go into its records and the slot
    // is stored again with them.
    void aNewDeviceConfigurationIsStoredAfterTheImport()
    {
        startWindow();
        QVERIFY(f.attach());
        const int selected = selectedConfigIndex;
        const QString kind = biaozhi_name;
        const QString family = deviceFamilyTag();
        const bool supported = deviceConfigSupported;
        // Besides the saved values, the guard clears the device configuration counts and binds
        // local configuration 0 again, so later slots start on a local configuration.
        auto restore = qScopeGuard([=] {
            selectedConfigIndex = selected;
            biaozhi_name = kind;
            setDeviceFamilyTag(family);
            deviceConfigSupported = supported;
            setDeviceConfigCounts(0, 0);
            bindLocalConfig(0);
        });
        // These three values together put a device configuration in use before the import.
        setDeviceFamilyTag(QStringLiteral("ABCD"));
        deviceConfigSupported = true;
        biaozhi_name = QStringLiteral("yyyy");
        QSignalSpy finished(sidebar(), &Workspace::workspace_finish);
        QSignalSpy deviceSave(w(), &MainWindow::close_device_save_config);
        ModalAnswers answers;
        answers.answerFile(userFile("eq.txt", filterfiles::toolFileWithPreamp().text));
        // Ok answers the question with New Configuration.
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        QList<CustomLineEdit*> editors = sidebar()->findChildren<CustomLineEdit*>();
        QCOMPARE(editors.size(), 1);
        // On a device configuration the editor proposes "DevConfig1" instead of "Imported1".
        QCOMPARE(editors.first()->text(), QStringLiteral("DevConfig1"));
        QTest::keyClick(editors.first(), Qt::Key_Return);

        QCOMPARE(finished.count(), 1);
        // The new slot is the first device slot, at DeviceSelectionBase, and becomes the only
        // device configuration.
        QCOMPARE(selectedConfigIndex, DeviceSelectionBase);
        QCOMPARE(device_config_count, 1);
        QCOMPARE(deviceSave.count(), 1);
        // The device is asked once to store the slot, and the signal carries that slot's index.
        QCOMPARE(deviceSave.at(0).at(0).toInt(), DeviceSelectionBase);
        QCOMPARE(deviceConfigs[0]->config_name, QStringLiteral("DevConfig1"));
        // Values from the tool fixture must be in the slot's records for both channels: band 1's
        // frequency on the left and band 9's type on the right.
        QCOMPARE(deviceConfigs[0]->bands[1]->center_frequency, 105);
        QCOMPARE(deviceConfigs_R[0]->bands[9]->type, int(FilterHighShelf));
        // the device got the new slot, then the slot again with the filters
        const QString frames = EmulatedLink::writtenFrames();
        QVERIFY(frames.contains(QStringLiteral("110E:0")));
        QVERIFY(frames.indexOf(QStringLiteral("110F:0")) > frames.indexOf(QStringLiteral("110E:0")));
    }

    // An empty name cancels the import's new local configuration: nothing is
    // made, nothing applied.
    void anEmptyNameCancelsTheNewConfiguration()
    {
        startWindow();
        const QStringList left = describe(EQ_L);
        // The local configuration file is snapshotted so the check below can show that a cancelled
        // name writes nothing to it.
        const QByteArray file = fileBytes(eqConfigFilePath);
        QSignalSpy finished(sidebar(), &Workspace::workspace_finish);
        ModalAnswers answers;
        answers.answerFile(userFile("eq.txt", filterfiles::toolFileWithPreamp().text));
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::importMenu(*w()), MainWindow::ImportFiltersEntry);
        QList<CustomLineEdit*> editors = sidebar()->findChildren<CustomLineEdit*>();
        QCOMPARE(editors.size(), 1);
        // The Add button stays disabled while the name editor is open.
        QVERIFY(!sidebar()->ui->PButton_Add->isEnabled());
        // An empty name followed by Return cancels.
        editors.first()->clear();
        QTest::keyClick(editors.first(), Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(localConfigCount, 1);
        QCOMPARE(sidebar()->localRadios().size(), 1);
        // The file, the tables and the sidebar are as before, and Add is enabled again.
        QCOMPARE(fileBytes(eqConfigFilePath), file);
        QCOMPARE(describe(EQ_L), left);
        QVERIFY(sidebar()->ui->PButton_Add->isEnabled());
    }

    // A file with an unknown type word, a Q above the knob and a frequency
    // with a thousands separator, by both roads, on a one-channel half-dB and
    // a two-channel tenth-dB device: the device gets what the message says,
    // and the message names all three.
    void theMessageSaysWhatTheDevicePlays_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("twoChannels");
        QTest::addColumn<QString>("road");
        // Each road runs on a one-channel device in L and in L+R, and on a two-channel device in
        // R.
        for (const char* road : {"current", "new"}) {
            // a one-channel device hides the channel selector, wherever it stands
            QTest::newRow(qPrintable(QStringLiteral("one channel, half dB, %1").arg(road)))
                << "L" << false << QString(road);
            QTest::newRow(qPrintable(QStringLiteral("one channel, half dB, L+R, %1").arg(road)))
                << "L+R" << false << QString(road);
            QTest::newRow(qPrintable(QStringLiteral("two channels, tenth dB, right, %1").arg(road)))
                << "R" << true << QString(road);
        }
    }
    void theMessageSaysWhatTheDevicePlays()
    {
        QFETCH(QString, mode);
        QFETCH(bool, twoChannels);
        QFETCH(QString, road);
        startWindow();
        QVERIFY(f.attach());
        // In these rows the two-channel device is also the tenth-dB one, so one flag sets both.
        const bool tenthDb = twoChannels;
        DeviceState::setGainInTenthDb(tenthDb);
        auto restore = qScopeGuard([] { DeviceState::setGainInTenthDb(false); });
        // The selector is hidden to match a one-channel device and shown for a two-channel one.
        MainWindowTestAccess::channelModeCombo(*w())->setVisible(twoChannels);
        bandwindow::selectMode(w(), mode);
        // The tables are seeded and shown before the import, so values the file leaves alone are
        // visible.
        seedTables();
        w()->config_update_ui();
        QCoreApplication::processEvents();
        const bool both = mode == QLatin1String("L+R");
        const bool right = mode == QLatin1String("R");
        const bool newRoad = road == QLatin1String("new");
        BandTable& active = right ? EQ_R : EQ_L;
        const QStringList leftBefore = describe(EQ_L);

        ModalAnswers answers;
        importByRoad(userFile("mixed.txt", filterfiles::mixedFile()), road, answers);
        if (QTest::currentTestFailed())
            return;

        // The question and then the report.
        QCOMPARE(answers.asked.size(), 2);
        const QString told = answers.asked[1].text;
        // the channel is named where the device has two
        const QString count = !newRoad && right ? QStringLiteral("2 filters read into the right channel.")
                                                : QStringLiteral("2 filters read.");
        // The right channel is named only on the current road in R.
        QVERIFY2(told.startsWith(count + "\n"), qPrintable(told));
        // The report names the separator read out of the frequency, the Q limited to 15, the line
        // with the unknown type, and the preamp limited to -12 dB.
        for (const char* named :
             {"Filter 1 (line 2): Fc 1,000 Hz read as 1000 Hz", "Filter 3 (line 4): Q 30 played as 15",
              "line 3: Filter 2: ON XX Fc 200 Hz Gain 2 dB Q 1", "Preamp (line 1): -15 dB played as -12 dB"})
            QVERIFY2(told.contains(QString::fromUtf8(named)), qPrintable(told));

        // the table, the rows and the device hold what the message says
        QCOMPARE(describeBand(*active[0], true), QStringLiteral("1 -12"));
        // The preamp plays at -12 dB. Band 1 is a peaking filter at 1000 Hz, -3.5 dB, Q 1.41, and
        // band 2 holds the file's third filter with its Q limited to 15.
        QCOMPARE(describeBand(*active[1], false), QStringLiteral("1 1 1000 -3.5 1.41"));
        QCOMPARE(describeBand(*active[2], false), QStringLiteral("1 1 3000 2.5 15"));
        // The unread line leaves two filters, so bands 3 and above are off.
        for (int band = 3; band <= BandCount; ++band)
            QCOMPARE(int(active[band]->status), 0);
        verifyRows(active);
        // The register offset follows the channel being edited: channel 2 in R, channel 1
        // otherwise.
        const int channel = right ? 2 : 1;
        const int offset = channel == 2 ? 5 : 0;
        const auto registerOf = [offset](int band, int param) {
            const auto value =
                EmulatedLink::device().registerValue(quint16(DeviceCommand::bandCode(band, param + offset)));
            return value ? qint64(qint32(*value)) : qint64(-1);
        };
        // As these checks read the registers, parameter 2 holds the frequency, 3 the gain in
        // device steps and 4 the Q through encodeQRegister. Band 2's 2.5 dB is 25 tenths or 5 half
        // steps.
        QCOMPARE(registerOf(1, 2), qint64(1000));
        QCOMPARE(registerOf(2, 2), qint64(3000));
        QCOMPARE(registerOf(2, 4), qint64(encodeQRegister(15.0)));
        QCOMPARE(registerOf(2, 3), qint64(tenthDb ? 25 : 5));
        verifyDevicePlays(active, channel);
        // In L+R the second channel plays the left table too.
        if (both)
            verifyDevicePlays(EQ_L, 2);
        // The current road in R leaves the left table as seeded.
        if (!newRoad && right)
            QCOMPARE(describe(EQ_L), leftBefore); // the left channel was not filled
    }

    // An export imported again as a new configuration plays the same, and
    // exports the same file: a switched-off preamp, bands switched off.
    void exportImportExportPlaysTheSame_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<bool>("preampOn");
        // The preamp off, in L+R, on a half-dB device.
        QTest::newRow("preamp off, L+R, half dB") << "L+R" << false << false;
        // Bands off but holding values, in R, on a tenth-dB device. The -2.3 dB gain there is kept
        // as tenths.
        QTest::newRow("bands off, right, tenth dB") << "R" << true << true;
    }
    void exportImportExportPlaysTheSame()
    {
        QFETCH(QString, mode);
        QFETCH(bool, tenthDb);
        QFETCH(bool, preampOn);
        startWindow();
        QVERIFY(f.attach());
        DeviceState::setGainInTenthDb(tenthDb);
        auto restore = qScopeGuard([] { DeviceState::setGainInTenthDb(false); });
        bandwindow::selectMode(w(), mode);
        const bool both = mode == QLatin1String("L+R");
        BandTable& active = both ? EQ_L : EQ_R;
        // Seeded first so the other channel holds distinct values, then bands 1 to 4 of the active
        // table are set by hand and the rest reset to defaults.
        seedTables();
        *active[0] = BandRecord{quint8(preampOn ? 1 : 0), 0, 0, preampOn ? -2.3 : 1.0, 0.0};
        *active[1] = BandRecord{1, FilterLowShelf, 105, 5.5, 0.7};
        *active[2] = BandRecord{0, FilterPeaking, 6000, -4.0, 5.0}; // off, with values
        *active[3] = BandRecord{1, FilterHighShelf, 9000, tenthDb ? -2.3 : -2.5, 0.8};
        *active[4] = BandRecord{0, FilterHighPass, 40, 0.0, 0.5};
        for (int band = 5; band <= BandCount; ++band)
            *active[band] = DefaultBandRecord;
        // The hand-set table is shown and pushed before the device's state is recorded.
        w()->config_update_ui();
        QCoreApplication::processEvents();
        const int channel = both ? 1 : 2;
        // What the edited channel plays before the round trip.
        const QStringList playedBefore = devicePlays(channel);

        const QByteArray first = exportFilters(QStringLiteral("first.txt"));
        ModalAnswers answers;
        // The export is imported as a new configuration, and the channel must then play the same
        // as before.
        importByRoad(QDir::current().absoluteFilePath("first.txt"), "new", answers);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(devicePlays(channel), playedBefore);
        // The device's registers after the first round trip. The second round trip must leave
        // every one of them equal.
        const auto registers = EmulatedLink::device().registers();
        // Exporting the re-imported table gives the same bytes as the first export.
        QCOMPARE(exportFilters(QStringLiteral("second.txt")), first);

        // and once more: the device's registers are equal, one by one
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first name editor
        importByRoad(QDir::current().absoluteFilePath("second.txt"), "new", answers);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(EmulatedLink::device().registers(), registers);
        QCOMPARE(exportFilters(QStringLiteral("third.txt")), first);
        // An off preamp is exported as a 0 dB level, whatever level the record stored.
        if (!preampOn)
            QVERIFY2(first.startsWith("Preamp: 0 dB\n"), first.constData());
    }

    // Export with no desktop folder: the dialog proposes a file name with its
    // extension in the home folder, never the name of a file or folder that is
    // there already; Return writes that file, or the name typed, given its
    // extension when it has none; the status bar says where it went.
    void exportProposesAFileAndSaysWhereItWent_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("folders"); // made in the home folder
        QTest::addColumn<QString>("files");   // made in the home folder
        QTest::addColumn<QString>("typed");   // over the proposed name; empty: as proposed
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("written"); // relative to the home folder
        // The export entries are given by their index constants, as trigger needs.
        const int filters = MainWindow::ExportFiltersEntry;
        const int response = MainWindow::ExportFilterFrEntry;
        QTest::newRow("filters, no desktop") << filters << ""
                                             << ""
                                             << ""
                                             << "filters.txt"
                                             << "filters.txt";
        QTest::newRow("response, no desktop") << response << ""
                                              << ""
                                              << ""
                                              << "filter response.csv"
                                              << "filter response.csv";
        QTest::newRow("filters, a desktop") << filters << "Desktop"
                                            << ""
                                            << ""
                                            << "filters.txt"
                                            << "Desktop/filters.txt";
        // A folder with the proposed name is avoided like a file, so the proposal becomes "(2)".
        QTest::newRow("filters, a folder of that name") << filters << "filters.txt"
                                                        << ""
                                                        << ""
                                                        << "filters (2).txt"
                                                        << "filters (2).txt";
        // Two folders take the first two names, so the proposal becomes "(3)".
        QTest::newRow("response, folders of that name")
            << response << "filter response.csv,filter response (2).csv"
            << ""
            << ""
            << "filter response (3).csv"
            << "filter response (3).csv";
        QTest::newRow("filters, a file of that name") << filters << ""
                                                      << "filters.txt"
                                                      << ""
                                                      << "filters (2).txt"
                                                      << "filters (2).txt";
        QTest::newRow("response, a file of that name") << response << ""
                                                       << "filter response.csv"
                                                       << ""
                                                       << "filter response (2).csv"
                                                       << "filter response (2).csv";
        // A file takes the plain name and a folder takes "(2)", so the proposal becomes "(3)".
        QTest::newRow("filters, a file and a folder") << filters << "filters (2).txt"
                                                      << "filters.txt"
                                                      << ""
                                                      << "filters (3).txt"
                                                      << "filters (3).txt";
        // A typed name without an extension gets the entry's own extension.
        QTest::newRow("filters, typed without an extension") << filters << ""
                                                             << ""
                                                             << "my eq"
                                                             << "filters.txt"
                                                             << "my eq.txt";
        QTest::newRow("response, typed without an extension") << response << ""
                                                              << ""
                                                              << "room"
                                                              << "filter response.csv"
                                                              << "room.csv";
        // A dot followed by digits in a typed name is not taken as an extension, so ".txt" is
        // still added.
        QTest::newRow("filters, typed with a version number") << filters << ""
                                                              << ""
                                                              << "HD 6.5"
                                                              << "filters.txt"
                                                              << "HD 6.5.txt";
        QTest::newRow("response, typed with a version number") << response << ""
                                                               << ""
                                                               << "left v1.2"
                                                               << "filter response.csv"
                                                               << "left v1.2.csv";
        // A trailing dot is dropped before the extension is added, giving "eq.txt".
        QTest::newRow("filters, typed with a trailing dot") << filters << ""
                                                            << ""
                                                            << "eq."
                                                            << "filters.txt"
                                                            << "eq.txt";
        QTest::newRow("filters, typed with its extension") << filters << ""
                                                           << ""
                                                           << "mine.txt"
                                                           << "filters.txt"
                                                           << "mine.txt";
        // An extension typed in capitals is kept as typed, and nothing is added.
        QTest::newRow("response, typed with its extension in capitals") << response << ""
                                                                        << ""
                                                                        << "mine.CSV"
                                                                        << "filter response.csv"
                                                                        << "mine.CSV";
    }
    void exportProposesAFileAndSaysWhereItWent()
    {
        QFETCH(int, entry);
        QFETCH(QString, folders);
        QFETCH(QString, files);
        QFETCH(QString, typed);
        QFETCH(QString, proposed);
        QFETCH(QString, written);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // HOME and XDG_CONFIG_HOME are saved first, and the guard restores both, unsetting
        // XDG_CONFIG_HOME if it was unset before.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        auto restoreEnvironment = qScopeGuard([=] {
            qputenv("HOME", savedHome);
            if (configWasSet)
                qputenv("XDG_CONFIG_HOME", savedConfig);
            else
                qunsetenv("XDG_CONFIG_HOME");
        });
        // The home folder is a fresh temporary folder, so only the folders and files made below
        // exist there.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit()); // no folder list there
        // Folders and files named in the row, split on commas, are created before the window
        // starts.
        for (const QString& folder : folders.split(',', Qt::SkipEmptyParts))
            QVERIFY(QDir(home.path()).mkpath(folder));
        for (const QString& file : files.split(',', Qt::SkipEmptyParts)) {
            QFile made(QDir(home.path()).filePath(file));
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write("kept\n");
        }
        // The window starts after the environment is changed, so it sees this home.
        startWindow();
        // a new settings file names the desktop, which this home does not have unless made
        const QString savedFolder = SystemSettings::EQ_save_file_path;
        auto restoreFolder =
            qScopeGuard([savedFolder] { SystemSettings::setEQ_save_file_path(savedFolder); });
        // The save folder is set to the home's Desktop, which exists only in the row that makes
        // it. In the other rows the proposal falls back to the home folder.
        SystemSettings::setEQ_save_file_path(home.path() + "/Desktop");

        // An empty hook sends file questions to the real dialog. The previous hook is restored
        // when the slot returns.
        const ModalSeam::FileHook previous = ModalSeam::setFileHook({}); // the real dialog
        auto restoreHook = qScopeGuard([&previous] { ModalSeam::setFileHook(previous); });
        ModalAnswers boxes;
        // Cleared again after boxes is built, so the file question reaches the real dialog while
        // message boxes are still recorded in boxes.
        ModalSeam::setFileHook({});
        // Must stay alive through trigger, since its timers answer the dialog from inside the
        // dialog's event loop.
        ReturnInSaveDialog returnKey(typed);
        trigger(MainWindowTestAccess::exportMenu(*w()), entry);

        const QString path = QDir(home.path()).filePath(written);
        // The dialog proposed the expected name, and a file was written under the expected name
        // relative to home.
        QCOMPARE(returnKey.proposedName, proposed);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        // The export's bytes and not the "kept" marker, so a file already there was not the one
        // written.
        QVERIFY(fileBytes(path) != "kept\n");
        // No box: the chosen name either was new or had already been confirmed in the dialog.
        QCOMPARE(boxes.asked.size(), 0);
        // The status bar gives the full path in native separators.
        QCOMPARE(MainWindowTestAccess::ui(*w())->statusbar->currentMessage(),
                 QStringLiteral("Written to ") + QDir::toNativeSeparators(path));
        // the files that were there are as they were
        for (const QString& file : files.split(',', Qt::SkipEmptyParts))
            QCOMPARE(fileBytes(QDir(home.path()).filePath(file)), QByteArray("kept\n"));
    }

    // A second export proposes a name of its own: the first one's file stays.
    // A typed name the program gives its extension may name a file the dialog
    // never asked about: it is replaced only when the user says so.
    void anExtensionAddedAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("there");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("replaced");
        const int filters = MainWindow::ExportFiltersEntry;
        const int response = MainWindow::ExportFilterFrEntry;
        // A typed "mine" becomes "mine.txt", which already exists. Yes replaces it, and No keeps
        // it.
        QTest::newRow("filters, replace") << filters << "mine"
                                          << "mine.txt" << int(QMessageBox::Yes) << true;
        // No: the file keeps its old bytes, and the status bar keeps its old message.
        QTest::newRow("filters, cancel") << filters << "mine"
                                         << "mine.txt" << int(QMessageBox::No) << false;
        // The same applies to the response export with its csv extension.
        QTest::newRow("response, cancel") << response << "room"
                                          << "room.csv" << int(QMessageBox::No) << false;
        // -1 queues no answer, so the box closes without a button, which keeps the file.
        QTest::newRow("box closed") << filters << "mine"
                                    << "mine.txt" << -1 << false;
        // the dialog itself asked about a name typed whole
        QTest::newRow("typed with its extension") << filters << "mine.txt"
                                                  << "mine.txt" << 0 << true;
        // Nothing is there, so nothing is asked and the file is written.
        QTest::newRow("nothing there") << filters << "mine"
                                       << "" << 0 << true;
    }
    void anExtensionAddedAsksBeforeReplacing()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, there);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        startWindow();
        const QString extension = entry == MainWindow::ExportFiltersEntry ? "txt" : "csv";
        // The name the program writes: the typed name, plus the entry's extension when it has
        // none. For example, "mine" becomes "mine.txt".
        const QString written = QFileInfo(typed).suffix().isEmpty() ? typed + "." + extension : typed;
        // When the row names an existing file, it is made first with the "kept" marker.
        if (!there.isEmpty()) {
            QFile made(there);
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write("kept\n");
        }
        // The message before the export, expected back unchanged when nothing was written.
        const QString before = MainWindowTestAccess::ui(*w())->statusbar->currentMessage();
        ModalAnswers boxes;
        boxes.answerFile(QDir::current().absoluteFilePath(typed));
        // A positive answer queues that button. -1 and 0 queue nothing, and 0 also expects no box
        // at all.
        if (answer > 0)
            boxes.clickButton(QMessageBox::StandardButton(answer));
        trigger(MainWindowTestAccess::exportMenu(*w()), entry);

        // The box appears only in rows that expect an answer, and it must name the file with the
        // extension added.
        QCOMPARE(boxes.asked.size(), answer == 0 ? 0 : 1);
        if (answer != 0)
            QVERIFY2(boxes.asked.first().text.contains(written), qPrintable(boxes.asked.first().text));
        // Replaced exactly when the bytes are no longer the marker. The file exists in every row,
        // either kept or written.
        QCOMPARE(fileBytes(written) != "kept\n", replaced);
        QVERIFY(QFileInfo(written).isFile());
        const QString message = MainWindowTestAccess::ui(*w())->statusbar->currentMessage();
        // Only a write changes the status bar.
        if (replaced)
            QVERIFY2(message.startsWith("Written to "), qPrintable(message));
        else
            QCOMPARE(message, before);
    }

    void aSecondExportProposesANewName_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("proposals");
        // Three exports in a row: each proposal skips the files the earlier ones wrote.
        QTest::newRow("filters") << int(MainWindow::ExportFiltersEntry)
                                 << QStringList{"filters.txt", "filters (2).txt", "filters (3).txt"};
        QTest::newRow("response") << int(MainWindow::ExportFilterFrEntry)
                                  << QStringList{"filter response.csv", "filter response (2).csv",
                                                 "filter response (3).csv"};
    }
    void aSecondExportProposesANewName()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, proposals);
        startWindow();
        const QString savedFolder = SystemSettings::EQ_save_file_path;
        auto restoreFolder =
            qScopeGuard([savedFolder] { SystemSettings::setEQ_save_file_path(savedFolder); });
        // The save folder is the current folder, so proposals and written files land in the test's
        // working folder.
        SystemSettings::setEQ_save_file_path(QDir::currentPath());
        ModalAnswers boxes;
        // each dialog taken as it proposes, as Return does
        QStringList proposed;
        const ModalSeam::FileHook previous =
            ModalSeam::setFileHook([&proposed](const ModalSeam::FileQuestion& question) {
                proposed << question.directory;
                return question.directory;
            });
        auto restoreHook = qScopeGuard([&previous] { ModalSeam::setFileHook(previous); });
        for (int round = 0; round < proposals.size(); ++round) {
            trigger(MainWindowTestAccess::exportMenu(*w()), entry);
            QCOMPARE(proposed.size(), round + 1);
            QCOMPARE(proposed[round], QDir::current().absoluteFilePath(proposals[round]));
            // Each export writes its file, so the next proposal has to take the next number.
            QVERIFY(QFileInfo(proposed[round]).isFile());
        }
        // Taking the proposal never raises a replace question.
        QCOMPARE(boxes.asked.size(), 0);
    }

    // "Export filter FR" writes the curve the chart shows, whatever the channel and the preamp,
    // and with no curve shown the one it would show, edits made meanwhile included.
    void exportFilterFrWritesTheChartsCurve_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("preampOn");
        QTest::addColumn<bool>("combinedShown");
        QTest::addColumn<bool>("nothingShownThenEdited");
        // The combined layer shown in L+R with the preamp on, and again with the preamp off, so
        // the preamp's part is checked both ways.
        QTest::newRow("L+R, preamp on") << "L+R" << true << true << false;
        QTest::newRow("L+R, preamp off") << "L+R" << false << true << false;
        QTest::newRow("R, preamp on") << "R" << true << true << false;
        // With the combined layer off, the export still writes the curve the layer would show.
        QTest::newRow("combined layer off") << "L" << true << false << false;
        // With every layer off, a gain typed afterwards must still be in the exported curve.
        QTest::newRow("no curve shown, then a gain typed") << "L" << true << false << true;
        QTest::newRow("no curve shown in L+R, then a gain typed") << "L+R" << false << false << true;
    }
    void exportFilterFrWritesTheChartsCurve()
    {
        QFETCH(QString, mode);
        QFETCH(bool, preampOn);
        QFETCH(bool, combinedShown);
        QFETCH(bool, nothingShownThenEdited);
        startWindow();
        f.fillTables(1);
        // The preamp state is set on the fixture's copies of both tables before the mode is
        // chosen.
        f.left[0].status = preampOn ? 1 : 0;
        f.right[0].status = preampOn ? 1 : 0;
        // Band 3 differs between the channels, so an export of the wrong channel shows.
        f.left[3] = BandRecord{1, FilterHighShelf, 6000, 4.5, 0.8};
        f.right[3] = BandRecord{1, FilterLowPass, 9000, 0.0, 0.9};
        bandwindow::selectMode(w(), mode);
        // The chart is refreshed so its combined series reflects the tables just set.
        w()->responseChart()->refreshResponseCurves();
        auto* ui = MainWindowTestAccess::ui(*w());
        // Clicking instead of setting the state directly runs the same handler a user's click
        // does.
        if (ui->checkBox_EQ->isChecked() != combinedShown)
            ui->checkBox_EQ->click();
        QVERIFY(ui->checkBox_EQ->isChecked() == combinedShown);
        if (nothingShownThenEdited) {
            // Both layers are turned off, so no curve is drawn when the gain is typed.
            for (QCheckBox* layer : {ui->checkBox_combined, ui->checkBox_each}) {
                if (layer->isChecked())
                    layer->click();
            }
            bandwindow::typeInto(f.row(3).gainEdit, QStringLiteral("-7.5"));
            // The typed gain reached the active table even with no curve drawn.
            QCOMPARE(w()->activeTable().table->at(3)->gain, -7.5);
        }
        // what the chart shows with the layer on
        GridLevels levels;
        // The expected curve is computed from the active table, with the preamp's level added, at
        // the display grid's points.
        computeCombinedLevels(*w()->activeTable().table, levels);
        const QVector<QPointF> shown = gridPoints(levels, preampLevelDb(*w()->activeTable().table));
        // The chart's series is compared only when the layer is shown.
        if (combinedShown)
            QCOMPARE(w()->responseChart()->series(ResponseChart::CombinedSeries)->pointsVector(), shown);

        ModalAnswers answers;
        const QString out = QDir::current().absoluteFilePath("fr.csv");
        answers.answerFile(out);
        trigger(MainWindowTestAccess::exportMenu(*w()), MainWindow::ExportFilterFrEntry);
        QCOMPARE(answers.filesAsked.size(), 1);
        QCOMPARE(answers.filesAsked[0].kind, ModalSeam::FileKind::Save);
        // The save dialog's caption is checked as these rows give it. It must propose "filter
        // response.csv" with a csv filter.
        QCOMPARE(answers.filesAsked[0].caption, QStringLiteral("保存文件"));
        QVERIFY2(answers.filesAsked[0].directory.endsWith(QStringLiteral("/filter response.csv")),
                 qPrintable(answers.filesAsked[0].directory));
        QCOMPARE(answers.filesAsked[0].filter, QStringLiteral("(*.csv)"));

        // The file must be recognised as the program's own curve CSV before its rows are read.
        QVERIFY(isOwnCurveCsv(out));
        const CurvePoints rows = readCurveText(out);
        // 182 rows from 20 Hz to 22000 Hz, one per grid point, with frequencies equal to the
        // grid's.
        QCOMPARE(rows.size(), 182);
        QCOMPARE(rows.first().value(0), 20.0);
        QCOMPARE(rows.last().value(0), 22000.0);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].value(0), shown[i].x());
            // The tolerance is relative with a floor of 1: a level of 0.3 dB may differ by 5e-6,
            // and one of -40 dB by 2e-4.
            QVERIFY2(std::fabs(rows[i].value(1) - shown[i].y()) <= 5e-6 * qMax(1.0, std::fabs(shown[i].y())),
                     qPrintable(QString::number(i)));
        }
    }

    void exportFiltersWritesTheEditedTable_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("L+R") << "L+R";
        QTest::newRow("L") << "L";
        QTest::newRow("R") << "R";
    }
    void exportFiltersWritesTheEditedTable()
    {
        QFETCH(QString, mode);
        startWindow();
        f.fillTables(1);
        // Band 4 is off on the left and on on the right, and the right preamp is -4.5 dB, so
        // exporting the wrong table shows in the parsed result.
        f.left[4] = BandRecord{0, FilterLowShelf, 125, -2.5, 0.71};
        f.right[4] = BandRecord{1, FilterHighPass, 40, 0.0, 0.5};
        f.right[0].gain = -4.5;
        bandwindow::selectMode(w(), mode);
        const BandTable& table = *w()->activeTable().table;
        // In L and L+R the edited table is EQ_L, and in R it is EQ_R.
        QCOMPARE(&table, mode == QLatin1String("R") ? &EQ_R : &EQ_L);

        ModalAnswers answers;
        const QString out = QDir::current().absoluteFilePath("filters.txt");
        answers.answerFile(out);
        trigger(MainWindowTestAccess::exportMenu(*w()), MainWindow::ExportFiltersEntry);
        // The filter export asks with a txt filter.
        QCOMPARE(answers.filesAsked.value(0).filter, QStringLiteral("(*.txt)"));

        const QList<QByteArray> lines = fileBytes(out).split('\n');
        // Eleven lines, the preamp and ten filters, each ending in a newline, so the split leaves
        // an empty twelfth part.
        QCOMPARE(lines.size(), 12); // eleven lines, each ended
        QVERIFY(lines[0].startsWith("Preamp: "));
        QVERIFY(lines[10].startsWith("Filter 10: "));
        // The parse target is built from zeroed local records, so the tables are not touched by
        // reading the file back.
        BandRecord records[BandTableSize] = {};
        BandTable back{};
        for (int i = 0; i < BandTableSize; ++i)
            back[i] = &records[i];
        // Parsing the export gives ten filters, and each band plus the preamp gain must equal the
        // edited table.
        QCOMPARE(FilterTextFile::parse(out, {&back}), 10);
        QCOMPARE(records[0].gain, table[0]->gain);
        for (int band = 1; band <= 10; ++band)
            QCOMPARE(describeBand(records[band], false), describeBand(*table[band], false));
    }

    void failedExportsTellTheUser_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("filter FR") << int(MainWindow::ExportFilterFrEntry);
        QTest::newRow("filters") << int(MainWindow::ExportFiltersEntry);
    }
    void failedExportsTellTheUser()
    {
        QFETCH(int, entry);
        startWindow();
        ModalAnswers answers;
        // A path inside folders that do not exist, so the write fails.
        answers.answerFile(QDir::current().absoluteFilePath("no/such/folder/out.txt"));
        // Ok closes the failure message.
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::exportMenu(*w()), entry);
        // Exactly one box, saying the file could not be written.
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text, QStringLiteral("The file could not be written."));
        // a cancelled dialog asks nothing more and writes nothing
        trigger(MainWindowTestAccess::exportMenu(*w()), entry);
        QCOMPARE(answers.asked.size(), 1);
        // No file is queued for the second trigger, so its dialog picks nothing. No box appears
        // and no .txt file ends up in the working folder.
        QCOMPARE(QDir().entryList(QDir::Files).filter(".txt").size(), 0);
    }

    // Help opens the manual that comes with the program, from a file the
    // desktop can read, in either language; nothing is asked.
    void referenceGuideOpensTheProgramsManual_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1;
        QTest::newRow("Chinese") << 0;
    }
    void referenceGuideOpensTheProgramsManual()
    {
        QFETCH(int, language);
        startWindow(language);
        // A temporary cache folder, so each language starts with no copy of the manual.
        QTemporaryDir cache;
        auto env = useCacheFolder(cache.path());
        HelpUrlCatcher catcher;
        // Local files go to the catcher instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        ModalAnswers answers;
        // Opened twice: the first time writes the manual into the cache, the second finds it
        // already there.
        for (int round = 0; round < 2; ++round) // the second finds the file already there
            trigger(MainWindowTestAccess::helpMenu(*w()), MainWindow::HelpReferenceGuideEntry);
        QCOMPARE(answers.asked.size(), 0);
        // Both openings reach the desktop, and no box is shown.
        QCOMPARE(catcher.opened.size(), 2);
        const QUrl url = catcher.opened[0];
        QVERIFY(url.isLocalFile());
        // The manual must be written under the cache folder given by XDG_CACHE_HOME.
        QVERIFY2(url.toLocalFile().startsWith(cache.path() + QLatin1Char('/')),
                 qPrintable(url.toLocalFile()));
        QFile manual(url.toLocalFile());
        QVERIFY(manual.open(QIODevice::ReadOnly));
        const QByteArray text = manual.readAll();
        QVERIFY(text.contains("<title>KovalinOrvessa manual</title>"));
        // the program's own manual, as the source tree has it
        QFile source(qEnvironmentVariable("KO_SOURCE_DIR") + QStringLiteral("/docs/manual.html"));
        // The copy must equal the manual in the source tree, whose location comes from
        // KO_SOURCE_DIR.
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(text, source.readAll());
        // Topics the manual is expected to cover.
        for (const char* topic : {"udev", "Import Filters", "Export filter FR", "autostart", "UpdateProgram"})
            QVERIFY2(text.contains(topic), topic);
    }

    // A manual the desktop cannot open is reported with its path.
    void manualThatCannotBeOpenedIsReported()
    {
        startWindow(1);
        QTemporaryDir cache;
        auto env = useCacheFolder(cache.path());
        QList<QUrl> asked;
        // The hook records each address and reports a failed opening.
        auto opener = hookAddressOpener(&asked, false); // a desktop that opens nothing
        ModalAnswers answers;
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::helpMenu(*w()), MainWindow::HelpReferenceGuideEntry);
        // One address was handed over, and one box names its local path.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text,
                 QStringLiteral("This could not be opened on this desktop:\n") + asked[0].toLocalFile());
    }

    // A cache folder that cannot be made: the user hears where the manual
    // should have gone, and nothing is opened.
    void manualThatCannotBeSavedIsReported()
    {
        startWindow(1);
        QTemporaryDir scratch;
        const QString notAFolder = scratch.filePath(QStringLiteral("cache"));
        // A plain file where the cache folder should go, so the folder cannot be created under it.
        QFile blocker(notAFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
        blocker.close();
        auto env = useCacheFolder(notAFolder);
        QList<QUrl> asked;
        auto opener = hookAddressOpener(&asked, false); // a desktop that opens nothing
        ModalAnswers answers;
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::helpMenu(*w()), MainWindow::HelpReferenceGuideEntry);
        // Nothing is opened when the folder cannot be made.
        QCOMPARE(asked.size(), 0);
        QCOMPARE(answers.asked.size(), 1);
        // The box names the path the manual should have had, and the reason why it could not be
        // saved.
        QVERIFY2(
            answers.asked[0].text.startsWith(QStringLiteral("This could not be opened on this desktop:\n") +
                                             notAFolder + QLatin1Char('/')),
            qPrintable(answers.asked[0].text));
        QVERIFY(answers.asked[0].text.endsWith(QStringLiteral("manual.html\nthe folder cannot be made")));
    }

    // The feedback form of the language in use; a form the build left empty,
    // or one the desktop cannot open, is reported, with the address.
    void feedbackOpensTheFormOrSaysWhyNot_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        const QString en = QStringLiteral("https://forms.test/en");
        const QString zh = QStringLiteral("https://forms.test/zh");
        // Each language opens its own form and shows no box.
        QTest::newRow("English") << 1 << en << zh << true << en << QString();
        QTest::newRow("Chinese") << 0 << en << zh << true << zh << QString();
        // Any language code other than 1 takes the Chinese form.
        QTest::newRow("other language takes the Chinese form") << 2 << en << zh << true << zh << QString();
        // An empty English address is reported in English, and nothing is opened.
        QTest::newRow("unset, English")
            << 1 << QString() << zh << true << QString()
            << QStringLiteral("No address is set up in this build for the feedback form.");
        // An address of only spaces counts as unset and is reported in Chinese.
        QTest::newRow("unset, Chinese") << 0 << en << QStringLiteral("  ") << true << QString()
                                        << QStringLiteral("此版本未配置问题反馈表的地址。");
        // The desktop refuses the address, and the box names it.
        QTest::newRow("cannot be opened")
            << 1 << en << zh << false << en
            << QStringLiteral("This could not be opened on this desktop:\n") + en;
        QTest::newRow("cannot be opened, Chinese")
            << 0 << en << zh << false << zh << QStringLiteral("无法在此桌面上打开：\n") + zh;
    }
    void feedbackOpensTheFormOrSaysWhyNot()
    {
        QFETCH(int, language);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QFETCH(bool, opens);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        startWindow(1); // the menu's texts are English; the language of the moment decides
        // Set after the window is built, so the handler decides by the language at the moment of
        // the click and not by the menu's texts.
        SystemSettings::setLanguage(language);
        // The guard must stay alive until the slot ends, so the build's pages come back
        // afterwards.
        auto pages = setFeedbackPages(english, chinese);
        QList<QUrl> asked;
        auto unhook = hookAddressOpener(&asked, opens);
        ModalAnswers answers;
        // Ok closes any box that appears.
        answers.clickButton(QMessageBox::Ok);
        trigger(MainWindowTestAccess::helpMenu(*w()), MainWindow::HelpProblemFeedbackEntry);
        // Unset rows hand nothing to the desktop. The others hand over exactly the chosen form.
        QCOMPARE(asked, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        if (message.isEmpty()) {
            QCOMPARE(answers.asked.size(), 0);
        } else {
            QCOMPARE(answers.asked.size(), 1);
            QCOMPARE(answers.asked[0].text, message);
        }
    }

    // A build names no web pages unless it is given them.
    void defaultBuildNamesNoPlaceholderPages()
    {
        // None of the build's four page addresses may contain "example.".
        for (const QString& page : {WebPages::feedbackEnglish, WebPages::feedbackChinese,
                                    WebPages::officialSiteEnglish, WebPages::officialSiteChinese})
            QVERIFY2(!page.contains(QLatin1String("example.")), qPrintable(page));
    }
};

// Builds the application and runs the private slots in order, calling cleanup after each one.
QTEST_MAIN(tst_importexportmenus)
#include "tst_importexportmenus.moc"
