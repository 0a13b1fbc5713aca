#include "core/presets/LocalConfigFiles.h"
#include "core/shell/QuitSignalHandler.h"
#include "gui/widgets/CustomLineEdit.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/FullDisk.h"
#include "support/MainWindowTestAccess.h"
#include "support/QuitLoop.h"
#include "support/SidebarAndDevice.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kvemu;

namespace {

const QString settingsFile = QStringLiteral("./EQ_systemsetting_file.KVconfig");

// Band 1's gain as the file holds it for row `row`.
QString fileGain(const QString& path, int row)
{
    const QJsonArray a = QJsonDocument::fromJson(fileBytes(path)).array();
    return a.at(row).toObject().value("eq_1").toString().split(' ').value(3);
}

// Every file under the working folder with its bytes.
QMap<QString, QByteArray> everyFile()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(QStringLiteral("."), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, fileBytes(path));
    }
    return files;
}

QByteArray threeLocals()
{
    return SidebarAndDevice::namedLocalFile(3);
}

// Counts the times each file of a folder gets new content, as the system
// sees it: an atomic replacement (a rename into place) or a write closed.
class FileWriteCounter
{
public:
    explicit FileWriteCounter(const QString& folder)
    {
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd >= 0)
            watch =
                inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileWriteCounter()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool isValid() const { return fd >= 0 && watch >= 0; }
    // Reads what has happened since the last call.
    QHash<QString, int> writes()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0)
                    ++counts[QFile::decodeName(e->name)];
                p += sizeof(inotify_event) + e->len;
            }
        }
        return counts;
    }

private:
    int fd = -1;
    int watch = -1;
    QHash<QString, int> counts;
};

} // namespace

// What is saved without being asked: the selected configuration after 20 s of
// quiet, and everything when the application quits, however it is asked to.
class tst_savingandquit : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    void idleRunsOut() { QMetaObject::invokeMethod(MainWindowTestAccess::idleTimer(*f.w), "timeout"); }

private slots:
    void init() {}
    void cleanup() { f.stop(); }

    void idleTimerRunsTheSave()
    {
        f.start(1);
        QVERIFY(MainWindowTestAccess::idleTimer(*f.w)->isActive());
        QCOMPARE(MainWindowTestAccess::idleTimer(*f.w)->interval(), 20000);
        QCOMPARE(MainWindowTestAccess::idleSaved(*f.w), 0);
        idleRunsOut();
        QCOMPARE(MainWindowTestAccess::idleSaved(*f.w), 1);
    }

    // The selected local configuration is written once per quiet period; an
    // edit (its redraw of the combined response) starts a new one.
    void idleWritesTheSelectedLocalOnce()
    {
        f.start(1, {{eqConfigFilePath, threeLocals()}, {eqConfigFilePath_R, threeLocals()}});
        QTest::mouseClick(f.sidebar()->localRadios().at(2), Qt::LeftButton);
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("-2.5"));
        EQ_R[1]->gain = 3.5;
        idleRunsOut();
        QCOMPARE(fileGain(eqConfigFilePath, 2), QStringLiteral("-2.5"));
        QCOMPARE(fileGain(eqConfigFilePath_R, 2), QStringLiteral("3.5"));
        QCOMPARE(fileGain(eqConfigFilePath, 0), QStringLiteral("1"));

        EQ_L[1]->gain = 4.0; // no input, no redraw: the quiet goes on
        idleRunsOut();
        QCOMPARE(fileGain(eqConfigFilePath, 2), QStringLiteral("-2.5"));
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("6"));
        QCOMPARE(MainWindowTestAccess::idleSaved(*f.w), 0);
        QCOMPARE(fileGain(eqConfigFilePath, 2), QStringLiteral("-2.5"));
        idleRunsOut();
        QCOMPARE(fileGain(eqConfigFilePath, 2), QStringLiteral("6"));
    }

    // A selected device configuration goes back to the device, once.
    void idleSavesADeviceConfigurationToTheDevice()
    {
        f.start(1);
        f.emu().setCurrentConfig(1);
        QVERIFY(f.plugIn());
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(2).freqEdit, QStringLiteral("4321"));
        QVERIFY(emulatorSettled());
        DeviceWindowFixture::commands();
        idleRunsOut();
        idleRunsOut();
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110f:1 1110*74"));
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[1], true).bands[0][1].frequency, 4321);
    }

    // Quitting saves the selected device configuration, then every local one,
    // then tells a connected device (last), writes the settings and stops the pool.
    void quitRunsTheShutdownSteps_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<bool>("localsWritten");
        QTest::newRow("connected") << true << true << "110f:0 1110*74 1111:1" << true;
        QTest::newRow("connected, no auto-save") << true << false << "1111:1" << false;
        QTest::newRow("disconnected") << false << true << "" << true;
    }
    void quitRunsTheShutdownSteps()
    {
        QFETCH(bool, connected);
        QFETCH(bool, autoSave);
        QFETCH(bool, localsWritten);
        f.start(1, {{eqConfigFilePath, threeLocals()}, {eqConfigFilePath_R, threeLocals()}});
        if (connected) {
            QVERIFY(f.plugIn());
            // an edit the device does not store yet
            bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit, QStringLiteral("-1.5"));
            QVERIFY(emulatorSettled());
        }
        for (int row = 0; row < 3; ++row) {
            localConfigs[row]->bands[1]->gain = 10 + row;
            localConfigs_R[row]->bands[1]->gain = -10 - row;
        }
        QFile::remove(settingsFile);
        autoSaveEnabled = autoSave;
        DeviceWindowFixture::commands();

        f.w->onAboutToQuit();
        QVERIFY(emulatorSettled() || !connected);

        QTEST(DeviceWindowFixture::commands(), "frames");
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(fileGain(eqConfigFilePath, row),
                     localsWritten ? QString::number(10 + row) : QString("1"));
            QCOMPARE(fileGain(eqConfigFilePath_R, row),
                     localsWritten ? QString::number(-10 - row) : QString("1"));
        }
        QVERIFY(QFile::exists(settingsFile));
        QVERIFY(!ThreadPool::instance().isRunning());
        QCOMPARE(f.emu().quitCommands(), connected ? 1 : 0);
    }

    // Quitting on a full disk: every save fails, late or at once, and every
    // file stays as it was; the status bar says so once, and the quit goes on.
    void quitOnAFullDiskKeepsEveryFile_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("room");
        QTest::newRow("English, no room") << 1 << 0;
        QTest::newRow("Chinese, room for a few bytes") << 0 << 40;
    }
    void quitOnAFullDiskKeepsEveryFile()
    {
        QFETCH(int, language);
        QFETCH(int, room);
        f.start(language, {{eqConfigFilePath, threeLocals()}, {eqConfigFilePath_R, threeLocals()}});
        for (int row = 0; row < 3; ++row) {
            localConfigs[row]->bands[1]->gain = 10 + row;
            localConfigs_R[row]->bands[1]->gain = -10 - row;
        }
        autoSaveEnabled = true;
        const QMap<QString, QByteArray> before = everyFile();
        for (const QString& path : {eqConfigFilePath, eqConfigFilePath_R, settingsFile})
            QVERIFY2(before.contains(path), qPrintable(path));
        QStatusBar* bar = MainWindowTestAccess::ui(*f.w)->statusbar;
        auto* notice = bar->findChild<QLabel*>(QStringLiteral("saveNoticeLabel"));
        QVERIFY(notice);
        QVERIFY(notice->isHidden());
        {
            FullDisk full(room);
            QVERIFY(full.active());
            f.w->onAboutToQuit();
        }
        QCOMPARE(everyFile(), before);
        QVERIFY(notice->isVisible());
        const QString told = notice->text();
        QVERIFY2(told.startsWith(language == 0 ? QString::fromUtf8("设置无法保存")
                                               : QStringLiteral("Settings could not be saved")),
                 qPrintable(told));
        QVERIFY(!ThreadPool::instance().isRunning());

        // Told once: later failures leave the notice as it is.
        {
            FullDisk full(room);
            QVERIFY(full.active());
            f.w->onAboutToQuit();
        }
        QCOMPARE(everyFile(), before);
        QCOMPARE(notice->text(), told);

        // With room again the next save goes through, and says nothing more.
        f.w->onAboutToQuit();
        QCOMPARE(fileGain(eqConfigFilePath, 2), QStringLiteral("12"));
        QCOMPARE(notice->text(), told);
    }

    // A quit with a full sidebar writes each configuration file once, every
    // row's values in it, however many rows there are.
    void quitWritesEachFileOnce()
    {
        const int rows = 100;
        f.start(1, {{eqConfigFilePath, SidebarAndDevice::namedLocalFile(rows)},
                    {eqConfigFilePath_R, SidebarAndDevice::namedLocalFile(rows)}});
        QCOMPARE(localConfigCount, rows);
        for (int row = 0; row < rows; ++row) {
            localConfigs[row]->bands[1]->gain = row % 20;
            localConfigs_R[row]->bands[1]->gain = -1 - row % 20;
        }
        autoSaveEnabled = true;
        FileWriteCounter counter(QFileInfo(eqConfigFilePath).absolutePath());
        QVERIFY(counter.isValid());

        f.w->onAboutToQuit();

        const QHash<QString, int> writes = counter.writes();
        QCOMPARE(writes.value(QFileInfo(eqConfigFilePath).fileName()), 1);
        QCOMPARE(writes.value(QFileInfo(eqConfigFilePath_R).fileName()), 1);
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(fileGain(eqConfigFilePath, row), QString::number(row % 20));
            QCOMPARE(fileGain(eqConfigFilePath_R, row), QString::number(-1 - row % 20));
        }
    }

    // SIGTERM (a log-out) takes the normal quit path, so the same steps run.
    void sigtermRunsTheShutdownSteps()
    {
        f.start(1);
        QVERIFY(f.plugIn());
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit, QStringLiteral("-1.5"));
        QVERIFY(emulatorSettled());
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, f.w.get(), &MainWindow::onAboutToQuit);
        QuitSignalHandler quitSignals;
        QVERIFY(quitSignals.install());
        QFile::remove(settingsFile);
        DeviceWindowFixture::commands();

        QVERIFY(runUntilQuit([] { std::raise(SIGTERM); }));
        QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, f.w.get(), &MainWindow::onAboutToQuit);

        QVERIFY(emulatorSettled());
        const QString frames = DeviceWindowFixture::commands();
        QVERIFY2(frames.startsWith(QStringLiteral("110f:0 1110*74")), qPrintable(frames));
        QVERIFY2(frames.endsWith(QStringLiteral("1111:1")), qPrintable(frames));
        QVERIFY(QFile::exists(settingsFile));
        QVERIFY(!ThreadPool::instance().isRunning());
    }
};

QTEST_MAIN(tst_savingandquit)
#include "tst_savingandquit.moc"
