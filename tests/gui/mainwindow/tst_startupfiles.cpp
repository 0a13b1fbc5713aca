#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/LogCapture.h"
#include "support/MainWindowFixture.h"
#include "support/OddFiles.h"
#include "support/TestFiles.h"

#include "core/curves/CurveListFile.h"
#include "core/model/DeviceState.h"
#include "core/presets/UnpluggedEdits.h"
#include "core/shell/XdgAutostartStore.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMap>
#include <QScopeGuard>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A link to a regular file in a folder of the user's own, as dotfile set-ups
// make them; read and written through like the file itself.
constexpr int kLinkToFile = -1;

// Removes everything under the folder, FIFOs and links to devices too, which
// the usual clearing skips; a link is removed, never what it points to.
void removeAllUnder(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found << it.next();
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& path : found)
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            ::rmdir(QFile::encodeName(path).constData());
}

struct stat lstatOf(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

QString linkTarget(const QString& path)
{
    return QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : QString();
}

QString autostartEntry()
{
    return XdgAutostartStore(QCoreApplication::applicationName()).entryPath();
}

// Every file under the working folder with its bytes, by relative path.
QMap<QString, QByteArray> filesHere()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(QStringLiteral("."), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir::current().relativeFilePath(path), f.readAll());
    }
    return files;
}

void startAndClose()
{
    DeviceState::resetAll();
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
}

// The file's inode: a replaced file gets a new one.
ino_t inodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_startupfiles : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;
    // What a fresh start leaves in each file read at start, by path.
    QMap<QString, QByteArray> fresh;

    // Starts the window with `fifos` in place: a start that would wait on one
    // is freed, and fails the test, as does a start slower than 3 s.
    void startWithin3s(const QStringList& fifos)
    {
        FifoRelease release(fifos, 5000);
        QElapsedTimer clock;
        clock.start();
        f.w = std::make_unique<MainWindow>();
        f.w->show();
        QCoreApplication::processEvents();
        release.dismiss();
        QVERIFY2(!release.hadToRelease(), "the start waited on a FIFO");
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // Every file read at start, as a fresh start writes it; the kept edits as
    // an unplug leaves them.
    void learnFreshFiles()
    {
        removeAllUnder(QStringLiteral("."));
        removeAllUnder(XdgAutostartStore::autostartFolder());
        prepareWorkingFolder();
        DeviceWindowFixture::resetProcessState(1);
        readSystemSettings("{}"); // a process's start values
        {
            MainWindow w;
            w.show();
            QCoreApplication::processEvents();
        }
        endDeviceThreads(connectThread, hidReceiver);
        UnpluggedEdits::keep(1, QStringLiteral("ABC"), QStringLiteral("Mine"), false, SlotSides{}, nullptr);
        for (const QString& path :
             {QStringLiteral("EQ_systemsetting_file.KVconfig"),
              QStringLiteral("Workspace_Config/EQ_config.KVconfig"),
              QStringLiteral("Workspace_Config/EQ_config_R.KVconfig"),
              QStringLiteral("Workspace_Config/ui_config.txt"), QStringLiteral("EQ_fre_tar_file.KVconfig"),
              UnpluggedEdits::filePath, autostartEntry()})
            fresh.insert(QDir::cleanPath(path), bytesOf(path));
        UnpluggedEdits::forget();
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        LogCapture::install();
    }

    // A settings or configuration file that is a FIFO, a device, a folder or
    // a file of many megabytes neither holds the start nor is read without
    // end: each is kept aside as it is, the start goes on with fresh files,
    // and the status bar tells the user which were kept.
    void oddFilesDoNotHoldTheStart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("fifo") << int(OddFile::Fifo);
        QTest::newRow("folder") << int(OddFile::Folder);
        QTest::newRow("device") << int(OddFile::Device);
        QTest::newRow("20 MB") << int(OddFile::Large);
    }
    void oddFilesDoNotHoldTheStart()
    {
        QFETCH(int, kind);
        // FIFOs and links to devices too, which the usual clearing skips.
        const auto clearAll = [] {
            QDirIterator it(QStringLiteral("."),
                            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QStringList found;
            while (it.hasNext())
                found << it.next();
            std::sort(found.begin(), found.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
            for (const QString& path : found)
                if (::unlink(QFile::encodeName(path).constData()) != 0)
                    ::rmdir(QFile::encodeName(path).constData());
        };
        clearAll();
        const auto clearAfter = qScopeGuard(clearAll);
        // The user's files from an earlier start; then the settings and the
        // left configuration are replaced by the odd thing.
        prepareWorkingFolder();
        startAndClose();
        const QStringList odd{
            QDir::current().absoluteFilePath(QStringLiteral("EQ_systemsetting_file.KVconfig")),
            QDir::current().absoluteFilePath(QStringLiteral("Workspace_Config/EQ_config.KVconfig"))};
        for (const QString& path : odd) {
            QVERIFY(QFile::remove(path));
            QVERIFY(makeOddFile(path, OddFile(kind)));
        }
        DeviceState::resetAll();
        FifoRelease release(odd, 5000);
        auto w = std::make_unique<MainWindow>();
        w->show();
        QCoreApplication::processEvents();
        release.dismiss();
        QVERIFY2(!release.hadToRelease(), "the start waited on a FIFO");

        for (const QString& path : odd) {
            const QString kept = path + QStringLiteral(".bak");
            struct stat st
            {
            };
            QVERIFY2(::lstat(QFile::encodeName(kept).constData(), &st) == 0, qPrintable(kept));
            switch (OddFile(kind)) {
            case OddFile::Fifo:
                QVERIFY(S_ISFIFO(st.st_mode));
                break;
            case OddFile::Folder:
                QVERIFY(S_ISDIR(st.st_mode));
                break;
            case OddFile::Device:
                QVERIFY(S_ISLNK(st.st_mode));
                break;
            case OddFile::Large:
                QCOMPARE(qint64(st.st_size), qint64(20) << 20);
                break;
            case OddFile::Random:
                QCOMPARE(bytesOf(kept), oddRandomBytes());
                break;
            }
            // A regular file of the program's own in its place.
            QVERIFY2(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink(), qPrintable(path));
        }
        QVERIFY(QJsonDocument::fromJson(bytesOf(odd[0])).isObject());
        // The left configurations made anew from the right file's entries.
        const QJsonArray configs = QJsonDocument::fromJson(bytesOf(odd[1])).array();
        QCOMPARE(configs.size(), 1);
        QCOMPARE(configs[0].toObject().value(QStringLiteral("config_name")).toString(),
                 QStringLiteral("Default"));

        auto* notice = w->statusBar()->findChild<QLabel*>(QStringLiteral("saveNoticeLabel"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        for (const QString& name :
             {QStringLiteral("EQ_systemsetting_file.KVconfig"), QStringLiteral("EQ_config.KVconfig")})
            QVERIFY2(notice->text().contains(name + QStringLiteral(" → ") + name + QStringLiteral(".bak")),
                     qPrintable(notice->text()));
    }

    // Every file read at start takes one road: a regular file (or a link to
    // one) of sane size is read; anything else is renamed aside untouched (a
    // link itself, never its target), named in the status bar, and the next
    // save makes a new regular file in its place. Random bytes that fail to
    // parse are kept aside the same way, except the log-in entry: it is the
    // program's own and rewritten whenever it differs.
    void everyStartFileTakesOneRoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        const QList<QPair<const char*, QString>> files{
            {"settings", QStringLiteral("EQ_systemsetting_file.KVconfig")},
            {"left configurations", QStringLiteral("Workspace_Config/EQ_config.KVconfig")},
            {"right configurations", QStringLiteral("Workspace_Config/EQ_config_R.KVconfig")},
            {"channel modes", QStringLiteral("Workspace_Config/ui_config.txt")},
            {"curve list", QStringLiteral("EQ_fre_tar_file.KVconfig")},
            {"kept edits", QDir::cleanPath(UnpluggedEdits::filePath)},
            {"log-in entry", autostartEntry()}};
        const QList<QPair<const char*, int>> kinds{{"fifo", int(OddFile::Fifo)},
                                                   {"folder", int(OddFile::Folder)},
                                                   {"link to a device", int(OddFile::Device)},
                                                   {"20 MB", int(OddFile::Large)},
                                                   {"random bytes", int(OddFile::Random)},
                                                   {"link to a file", kLinkToFile}};
        for (const auto& file : files)
            for (const auto& kind : kinds)
                QTest::addRow("%s, %s", file.first, kind.first) << file.second << kind.second;
    }
    void everyStartFileTakesOneRoad()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        if (fresh.isEmpty())
            learnFreshFiles();
        const bool link = kind == kLinkToFile;
        const bool keptEdits = path == QDir::cleanPath(UnpluggedEdits::filePath);
        const bool settings = path == QStringLiteral("EQ_systemsetting_file.KVconfig");
        const bool entry = path == autostartEntry();
        // The program's own entry differing is rewritten, not kept.
        const bool keptAside = !link && !(entry && kind == int(OddFile::Random));

        const auto clearAll = [this] {
            f.stop();
            removeAllUnder(QStringLiteral("."));
            removeAllUnder(XdgAutostartStore::autostartFolder());
        };
        clearAll();
        const auto clearAfter = qScopeGuard(clearAll);
        prepareWorkingFolder();
        QVERIFY(QDir().mkpath(XdgAutostartStore::autostartFolder()));
        for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it)
            if (it.key() != QDir::cleanPath(UnpluggedEdits::filePath) || (keptEdits && link))
                writeBytes(it.key(), it.value());
        const QString target =
            QDir::current().absoluteFilePath(QStringLiteral("dotfiles/") + QFileInfo(path).fileName());
        const QString node = oddDeviceNode();
        if (link) {
            QVERIFY(QDir().mkpath(QStringLiteral("dotfiles")));
            QVERIFY(QFile::rename(path, target));
            QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
                    0);
        } else {
            QFile::remove(path);
            QVERIFY2(makeOddFile(path, OddFile(kind)), "no device node of the test's own");
        }
        const QByteArray targetBytes = bytesOf(target);

        DeviceWindowFixture::resetProcessState(1);
        readSystemSettings("{}");
        f.emu().reset();
        startWithin3s({path});
        if (QTest::currentTestFailed())
            return;

        // What was there, as it was, under its kept-aside name.
        const QString kept = path + QStringLiteral(".bak");
        const auto checkKept = [&] {
            const struct stat st = lstatOf(kept);
            if (!keptAside) {
                QVERIFY2(st.st_mode == 0, qPrintable(kept + " exists"));
                return;
            }
            switch (kind) {
            case int(OddFile::Fifo):
                QVERIFY2(S_ISFIFO(st.st_mode), qPrintable(kept));
                break;
            case int(OddFile::Folder):
                QVERIFY2(S_ISDIR(st.st_mode), qPrintable(kept));
                break;
            case int(OddFile::Device):
                QVERIFY2(S_ISLNK(st.st_mode), qPrintable(kept));
                QCOMPARE(linkTarget(kept), node);
                QVERIFY(S_ISCHR(lstatOf(node).st_mode));
                break;
            case int(OddFile::Large):
                QVERIFY2(S_ISREG(st.st_mode), qPrintable(kept));
                QCOMPARE(qint64(st.st_size), qint64(20) << 20);
                break;
            case int(OddFile::Random):
                QCOMPARE(bytesOf(kept), oddRandomBytes());
                break;
            }
        };
        checkKept();
        if (QTest::currentTestFailed())
            return;

        auto* notice = f.w->statusBar()->findChild<QLabel*>(QStringLiteral("saveNoticeLabel"));
        QVERIFY(notice);
        const QString name = QFileInfo(path).fileName();
        const QString named = name + QStringLiteral(" → ") + name + QStringLiteral(".bak");
        if (keptAside) {
            QVERIFY(notice->isVisible());
            QVERIFY2(notice->text().contains(named), qPrintable(notice->text()));
        } else {
            QVERIFY2(!notice->isVisible() || !notice->text().contains(name), qPrintable(notice->text()));
        }
        if (settings) {
            // Read through the link; or kept aside, unread or not understood:
            // the values of a fresh start, as a fresh start writes them.
            QCOMPARE(SystemSettings::Language, 1);
            QCOMPARE(bytesOf(path), fresh.value(path));
        }
        if (link) {
            QCOMPARE(linkTarget(path), target);
            if (keptEdits)
                QVERIFY(UnpluggedEdits::pending()); // read through the link
        }

        // The next saves: a settings change, a curve added, an unplug with
        // edits the device has not stored.
        settingsWindow->ui->radioButton_close2->click();
        QVERIFY(addCurveFileEntry(QStringLiteral("tar"), curveFileCount, QStringLiteral("Added"),
                                  QStringLiteral("./added.csv")));
        if (keptEdits) {
            f.emu().setCurrentConfig(1);
            QVERIFY(f.plugIn());
            bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit, QStringLiteral("-6.0"));
            QVERIFY(emulatorSettled());
            QVERIFY(f.pullOut());
            QVERIFY(UnpluggedEdits::pending());
        }
        QCoreApplication::processEvents();

        checkKept();
        if (link && !keptEdits) {
            // Written through: the link stays, its file holds the new text.
            QCOMPARE(linkTarget(path), target);
            QVERIFY(S_ISREG(lstatOf(target).st_mode));
            if (settings)
                QVERIFY(QJsonDocument::fromJson(bytesOf(target)).object().value("CloseBehavior").toBool());
        } else {
            QVERIFY2(S_ISREG(lstatOf(path).st_mode), qPrintable(path + " is no new regular file"));
            if (link) // the kept edits, taken up by the device, are forgotten: the link goes
                QCOMPARE(bytesOf(target), targetBytes);
        }
        if (settings)
            QVERIFY(QJsonDocument::fromJson(bytesOf(path)).object().value("CloseBehavior").toBool());
        if (path == QStringLiteral("EQ_fre_tar_file.KVconfig"))
            QVERIFY(bytesOf(path).contains("\"Added\""));
    }

    // The selected curve's data is the user's file, read at start but never
    // written: something odd in its place neither holds the start nor is
    // read without end; it is left where it is and the curve shows empty.
    void anOddSelectedCurveDoesNotHoldTheStart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("fifo") << int(OddFile::Fifo);
        QTest::newRow("link to a device") << int(OddFile::Device);
        QTest::newRow("20 MB") << int(OddFile::Large);
    }
    void anOddSelectedCurveDoesNotHoldTheStart()
    {
        QFETCH(int, kind);
        const auto clearAll = [this] {
            f.stop();
            removeAllUnder(QStringLiteral("."));
        };
        clearAll();
        const auto clearAfter = qScopeGuard(clearAll);
        prepareWorkingFolder();
        startAndClose();
        // The default list's target curve, selected.
        const QString curve = QStringLiteral("harman_over-ear_2018.csv");
        QCOMPARE(curveFileTable[1].path, QStringLiteral("./") + curve);
        QJsonObject settings = QJsonDocument::fromJson(bytesOf("EQ_systemsetting_file.KVconfig")).object();
        settings.insert(QStringLiteral("Pre_select_tar_index"), 1);
        writeBytes(QStringLiteral("EQ_systemsetting_file.KVconfig"), QJsonDocument(settings).toJson());
        QVERIFY2(makeOddFile(curve, OddFile(kind)), "no device node of the test's own");
        const mode_t before = lstatOf(curve).st_mode;

        DeviceWindowFixture::resetProcessState(1);
        f.emu().reset();
        startWithin3s({curve});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(SystemSettings::Pre_select_tar_index, 1);
        QVERIFY(MainWindowTestAccess::targetPoints(*f.w).isEmpty());
        QCOMPARE(lstatOf(curve).st_mode, before);
        QVERIFY(!QFileInfo::exists(curve + QStringLiteral(".bak")));
    }

    void firstStartCreatesExactlyTheNamedFiles()
    {
        clearWorkingFolder();
        prepareWorkingFolder();
        startAndClose();
        const QStringList expected{"EQ_fre_tar_file.KVconfig", "EQ_systemsetting_file.KVconfig",
                                   "Workspace_Config/EQ_config.KVconfig",
                                   "Workspace_Config/EQ_config_R.KVconfig", "Workspace_Config/ui_config.txt"};
        QCOMPARE(filesHere().keys(), expected);
        QCOMPARE(filesHere().value("Workspace_Config/ui_config.txt"), QByteArray("0:1\n"));
        QVERIFY(filesHere().value("Workspace_Config/EQ_config.KVconfig").contains("\"Default\""));
    }

    void secondStartReadsThemBackUnchanged()
    {
        const QMap<QString, QByteArray> before = filesHere();
        QVERIFY(!before.isEmpty());
        startAndClose();
        const QMap<QString, QByteArray> after = filesHere();
        QCOMPARE(after.keys(), before.keys());
        for (const QString& path : before.keys())
            QVERIFY2(after.value(path) == before.value(path), qPrintable(path));
    }

    // The files a start writes (the settings, the channel modes and the
    // write-back of the stored selection) reach the disk once the event loop
    // runs, after the window is shown, with the bytes the start logged.
    void theStartWritesItsFilesOnceItsEventLoopRuns()
    {
        clearWorkingFolder();
        prepareWorkingFolder();
        startAndClose();
        // The left file as another writer left it: the write-back rewrites it
        // in the program's own form.
        const QString left = QStringLiteral("Workspace_Config/EQ_config.KVconfig");
        const QByteArray compact = QJsonDocument::fromJson(bytesOf(left)).toJson(QJsonDocument::Compact);
        QVERIFY(!compact.isEmpty());
        {
            QFile f(left);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(compact);
        }
        const QStringList written{QStringLiteral("EQ_systemsetting_file.KVconfig"),
                                  QStringLiteral("Workspace_Config/ui_config.txt"), left,
                                  QStringLiteral("Workspace_Config/EQ_config_R.KVconfig")};
        QMap<QString, ino_t> inodes;
        for (const QString& path : written)
            inodes.insert(path, inodeOf(path));
        const QMap<QString, QByteArray> before = filesHere();

        DeviceState::resetAll();
        LogCapture::clear();
        MainWindow w;
        w.show();
        // Built and shown: nothing on the disk has changed yet, and the left
        // file's text is logged when it is written.
        QCOMPARE(filesHere(), before);
        for (const QString& path : written)
            QVERIFY2(inodeOf(path) == inodes.value(path), qPrintable(path));
        const auto fileTexts = [] {
            QStringList texts;
            for (const QString& line : LogCapture::lines())
                if (line.startsWith('['))
                    texts << line;
            return texts;
        };
        QCOMPARE(fileTexts(), QStringList());

        QCoreApplication::processEvents();
        for (const QString& path : written)
            QVERIFY2(inodeOf(path) != inodes.value(path), qPrintable(path + " is written after the show"));
        QCOMPARE(fileTexts(), QStringList{QString::fromUtf8(bytesOf(left))});
        QVERIFY(bytesOf(left) != compact);
    }
};

QTEST_MAIN(tst_startupfiles)
#include "tst_startupfiles.moc"
