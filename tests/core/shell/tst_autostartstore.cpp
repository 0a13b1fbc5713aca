/*
 * Tests the log-in entry that starts the program. On Linux this is an XDG desktop file in the
 * autostart folder, written by XdgAutostartStore. On Windows it is a Run value and shortcut path
 * formed by RunKeyRules, whose string rules are checked on any platform. init points
 * XDG_CONFIG_HOME at one temporary folder for the whole run and empties its autostart folder
 * before each test. The tests cover switching the entry on and off, leaving an identical entry
 * untouched, replacing a FIFO without blocking, picking the folder from the environment, quoting
 * the program path in Exec, and a real launcher reading the entry back.
 */
#include "core/shell/AutostartStore.h"
#include "core/shell/RunKeyRules.h"
#include "core/shell/SafeFile.h"
#include "core/shell/XdgAutostartStore.h"
#include "support/OddFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
auto setEnvFor(const char* name, const QByteArray& value)
{
    // The set flag is kept separately because qgetenv returns the same empty array for an unset
    // variable and for one set to empty.
    const bool had = qEnvironmentVariableIsSet(name);
    const QByteArray old = qgetenv(name);
    qputenv(name, value);
    // The returned guard puts the old value back, or unsets the variable if it was not set, when
    // it leaves scope. The caller must keep it in a variable, because a discarded guard restores
    // the old value at once.
    return qScopeGuard([name, had, old] {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    });
}

// Reads the file as UTF-8 and splits it into lines, dropping empty ones. An unopenable or missing
// file gives an empty list, so it compares as having no lines.
QStringList entryLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The log-in entry: the desktop's autostart file on Linux, and the rules of
// the Windows entry, which must hold wherever they are formed.
class tst_autostartstore : public QObject
{
    Q_OBJECT

    QTemporaryDir config;

private slots:
    void init()
    {
        QVERIFY(config.isValid());
        // config is one member folder for all tests, so its autostart folder is removed before
        // each test to start with no entry.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QDir(config.path() + QStringLiteral("/autostart")).removeRecursively();
    }

    void entryAppearsAndDisappears()
    {
        const std::unique_ptr<AutostartStore> store =
            AutostartStore::forThisPlatform(QStringLiteral("KovalinOrvessa"));
        // By default the program path is the running executable.
        QCOMPARE(store->programPath(), QCoreApplication::applicationFilePath());
        store->setProgramPath(QStringLiteral("/opt/ko/bin/KovalinOrvessa"));
        const QString entry = config.path() + QStringLiteral("/autostart/KovalinOrvessa.desktop");

        QVERIFY(!store->isEnabled());
        QVERIFY(store->setEnabled(true));
        QVERIFY(store->isEnabled());
        const QStringList lines = entryLines(entry);
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("Name=KovalinOrvessa")));
        // The path is quoted and followed by "--autostart", the one argument the started program
        // gets.
        QVERIFY(lines.contains(QStringLiteral("Exec=\"/opt/ko/bin/KovalinOrvessa\" --autostart")));
        // With no working folder set, Path is the current folder.
        QVERIFY(lines.contains(QStringLiteral("Path=") + QDir::currentPath()));

        // written again at every start: a moved program is followed
        store->setProgramPath(QStringLiteral("/home/u/ko/KovalinOrvessa"));
        // Enabling again rewrites the entry, so Exec now names the new path.
        QVERIFY(store->setEnabled(true));
        QVERIFY(entryLines(entry).contains(QStringLiteral("Exec=\"/home/u/ko/KovalinOrvessa\" --autostart")));

        QVERIFY(store->setEnabled(false));
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!store->isEnabled());
        // off when already off is no failure
        QVERIFY(store->setEnabled(false));
    }

    // A start with the entry as it would write it leaves the file alone (no
    // replacement, so no wait for the disk); any other content is rewritten,
    // also while the program's writes are held.
    void anUnchangedEntryIsNotReplaced()
    {
        XdgAutostartStore store(QStringLiteral("KovalinOrvessa"));
        store.setProgramPath(QStringLiteral("/opt/ko/bin/KovalinOrvessa"));
        const QString entry = store.entryPath();
        // Returns the entry's inode number, or 0 if stat fails. The same number after a second
        // enable shows the file was not replaced by a new one.
        const auto inode = [&entry] {
            struct stat st
            {
            };
            return ::stat(QFile::encodeName(entry).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        QVERIFY(store.setEnabled(true));
        const QByteArray written = fileBytes(entry);
        const ino_t first = inode();
        QVERIFY(first != 0);

        QVERIFY(store.setEnabled(true));
        QCOMPARE(inode(), first);
        QCOMPARE(fileBytes(entry), written);

        // Three near misses: one byte short, one byte extra and empty. Each must be rewritten to
        // exactly the earlier bytes.
        for (const QByteArray& other : {written.left(written.size() - 1), written + "X", QByteArray()}) {
            QFile f(entry);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(other);
            f.close();
            // The guard releases held writes even when a QVERIFY returns early. The check runs
            // before release, so the entry must already be right while writes are held.
            SafeFile::holdWrites();
            const auto release = qScopeGuard([] { SafeFile::releaseHeldWrites(); });
            QVERIFY(store.setEnabled(true));
            QCOMPARE(fileBytes(entry), written);
        }
        // Turned off while writes are held, it is gone and stays gone.
        SafeFile::holdWrites();
        QVERIFY(store.setEnabled(false));
        // After release no held write may bring the removed entry back.
        SafeFile::releaseHeldWrites();
        QVERIFY(!QFile::exists(entry));
    }

    // An entry that is a FIFO is not waited on: it is replaced by the entry.
    void fifoEntryIsReplacedWithoutWaiting()
    {
        XdgAutostartStore store(QStringLiteral("KovalinOrvessa"));
        QVERIFY(QDir().mkpath(XdgAutostartStore::autostartFolder()));
        // A named pipe where the entry goes would block a read that waits for a writer.
        QVERIFY(makeOddFile(store.entryPath(), OddFile::Fifo));
        // The store warns that it cannot read the pipe, and the test expects exactly that warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot read file:")));
        // FifoRelease is set to free the pipe if it is waited on; hadToRelease then reports that
        // the store waited.
        FifoRelease release({store.entryPath()}, 3000);
        QVERIFY(store.setEnabled(true));
        release.dismiss();
        QVERIFY2(!release.hadToRelease(), "the start waited on the FIFO");
        // The pipe is replaced by a regular file that holds the entry.
        QVERIFY(QFileInfo(store.entryPath()).isFile());
        QCOMPARE(entryLines(store.entryPath()).value(0), QStringLiteral("[Desktop Entry]"));
    }

    void autostartFolder_data()
    {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("expected"); // "HOME" stands for the home folder
        QTest::newRow("set") << QByteArray("/srv/cfg") << "/srv/cfg/autostart";
        QTest::newRow("unset") << QByteArray() << "HOME/.config/autostart";
        // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, so the
        // default under HOME is used.
        QTest::newRow("relative is ignored") << QByteArray("cfg") << "HOME/.config/autostart";
    }
    void autostartFolder()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, expected);
        QTemporaryDir home;
        // HOME points at a temporary folder so the expected default path can be built from it.
        const auto homeGuard = setEnvFor("HOME", QFile::encodeName(home.path()));
        const auto configGuard = setEnvFor("XDG_CONFIG_HOME", xdgConfigHome);
        // An empty table value means unset. The guard has already recorded the original value and
        // restores it afterwards.
        if (xdgConfigHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        expected.replace(QStringLiteral("HOME"), home.path());
        QCOMPARE(XdgAutostartStore::autostartFolder(), expected);
        XdgAutostartStore store(QStringLiteral("KovalinOrvessa"));
        QCOMPARE(store.entryPath(), expected + QStringLiteral("/KovalinOrvessa.desktop"));
    }

    // The program path is one argument however it is spelled.
    void execValue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec"); // as it stands in the file
        // Exec puts the path in double quotes. Inside them, a double quote, backtick, dollar sign
        // or backslash gets a backslash, and the file's own escaping then doubles every backslash.
        // So a"b is stored as a\\"b, which C++ writes with its own doubling again.
        QTest::newRow("plain") << "/usr/bin/ko"
                               << "\"/usr/bin/ko\" --autostart";
        QTest::newRow("blanks") << "/home/a b/Kovalin Orvessa"
                                << "\"/home/a b/Kovalin Orvessa\" --autostart";
        QTest::newRow("double quote") << "/x/a\"b"
                                      << "\"/x/a\\\\\"b\" --autostart";
        QTest::newRow("dollar and backtick") << "/x/$HOME`id`"
                                             << "\"/x/\\\\$HOME\\\\`id\\\\`\" --autostart";
        QTest::newRow("backslash") << "/x/a\\b"
                                   << "\"/x/a\\\\\\\\b\" --autostart";
        // A percent sign is doubled because in Exec a single % starts a field code such as %u.
        QTest::newRow("percent") << "/x/100%u"
                                 << "\"/x/100%%u\" --autostart";
        // A single quote and a semicolon need no escaping inside double quotes.
        QTest::newRow("single quote and semicolon") << "/x/it's;rm"
                                                    << "\"/x/it's;rm\" --autostart";
        // Newline and tab become the file escapes \n and \t, so the value stays on one line.
        QTest::newRow("newline and tab") << "/x/a\nb\tc"
                                         << "\"/x/a\\nb\\tc\" --autostart";
    }
    void execValue()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostartStore::execValue(program), exec);
    }

    // The desktop's own launcher reads the entry back: the program starts with
    // exactly one argument, "--autostart", in the folder the entry names.
    void launcherStartsTheProgramAsWritten_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "ko";
        QTest::newRow("blanks") << "Kovalin Orvessa";
        // This name mixes a double quote, dollar sign, backtick, backslash, single quote and
        // semicolon, each of which would break a badly quoted command.
        QTest::newRow("shell characters") << "a\"b$c`d\\e'f;g";
        // (GLib looks for the program before it turns "%%" back into "%", so a
        // "%" in the path is checked by the execValue table only.)
    }
    void launcherStartsTheProgramAsWritten()
    {
        QFETCH(QString, fileName);
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("no desktop launcher (gio) on this machine");

        QTemporaryDir where;
        // Both folders contain a blank, so the quoting of the program and the working folder is
        // tested together.
        const QString bin = where.path() + QStringLiteral("/bin dir");
        const QString work = where.path() + QStringLiteral("/work dir");
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(work));
        const QString program = bin + QLatin1Char('/') + fileName;
        const QString report = where.path() + QStringLiteral("/report");
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes its current folder, its own path ($0), its argument count and each
            // argument, one per line, to the file named by KO_REPORT.
            script.write("#!/bin/sh\n{ pwd; printf '%s\\n' \"$0\" \"$#\" \"$@\"; } > \"$KO_REPORT\"\n");
        }
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        XdgAutostartStore store(QStringLiteral("KovalinOrvessa"));
        store.setProgramPath(program);
        store.setWorkingFolder(work);
        QVERIFY(store.setEnabled(true));

        QProcess launch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KO_REPORT"), report);
        launch.setProcessEnvironment(env);
        launch.start(gio, {QStringLiteral("launch"), store.entryPath()});
        QVERIFY(launch.waitForFinished(10000));
        // gio may return before the script has written its report, so the report is polled for up
        // to 10000 ms until it has its four lines.
        QTRY_VERIFY_WITH_TIMEOUT(entryLines(report).size() == 4, 10000);
        // Expected lines: the working folder, the program path unchanged, a count of 1, and
        // "--autostart".
        QCOMPARE(entryLines(report),
                 (QStringList{work, program, QStringLiteral("1"), QStringLiteral("--autostart")}));
    }

    void folderThatCannotBeMadeIsReported()
    {
        QTemporaryDir where;
        // A plain file at the XDG_CONFIG_HOME path makes the autostart folder impossible to create
        // beneath it.
        const QString blocker = where.path() + QStringLiteral("/file");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const auto guard = setEnvFor("XDG_CONFIG_HOME", QFile::encodeName(blocker));
        XdgAutostartStore store(QStringLiteral("KovalinOrvessa"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Cannot create the autostart folder")));
        // Enabling fails with a warning, and the entry still reads as off.
        QVERIFY(!store.setEnabled(true));
        QVERIFY(!store.isEnabled());
    }

    // The Windows entry: a Run value that starts a shortcut beside the program.
    void runKeyRules_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("value");
        // shortcutPath turns the ".exe" into ".lnk" beside the program; runValue switches to
        // backslashes, quotes the path and adds "--autostart".
        QTest::newRow("program.exe") << "C:/A/KovalinOrvessa.exe"
                                     << "C:/A/KovalinOrvessa.lnk"
                                     << "\"C:\\A\\KovalinOrvessa.lnk\" --autostart";
        // Every lower-case ".exe" in the path is replaced, folder names included, so "x.exe.d"
        // becomes "x.lnk.d".
        QTest::newRow("every .exe") << "C:/x.exe.d/KovalinOrvessa.exe"
                                    << "C:/x.lnk.d/KovalinOrvessa.lnk"
                                    << "\"C:\\x.lnk.d\\KovalinOrvessa.lnk\" --autostart";
        // An upper-case or mixed-case extension is not matched, so the shortcut path stays the
        // program itself.
        QTest::newRow("capitals: the program itself") << "C:/A/KovalinOrvessa.EXE"
                                                      << "C:/A/KovalinOrvessa.EXE"
                                                      << "\"C:\\A\\KovalinOrvessa.EXE\" --autostart";
        QTest::newRow("mixed case") << "C:/A/K.Exe"
                                    << "C:/A/K.Exe"
                                    << "\"C:\\A\\K.Exe\" --autostart";
        QTest::newRow("blanks") << "C:/Program Files/Kovalin Orvessa/KovalinOrvessa.exe"
                                << "C:/Program Files/Kovalin Orvessa/KovalinOrvessa.lnk"
                                << "\"C:\\Program Files\\Kovalin Orvessa\\KovalinOrvessa.lnk\" --autostart";
        // Backslashes already in the path are kept as they are.
        QTest::newRow("backslashes already") << "D:\\Apps\\KO.exe"
                                             << "D:\\Apps\\KO.lnk"
                                             << "\"D:\\Apps\\KO.lnk\" --autostart";
    }
    void runKeyRules()
    {
        QFETCH(QString, program);
        QFETCH(QString, shortcut);
        QFETCH(QString, value);
        QCOMPARE(RunKeyRules::shortcutPath(program), shortcut);
        // runValue receives the shortcut path, not the program path.
        QCOMPARE(RunKeyRules::runValue(RunKeyRules::shortcutPath(program)), value);
    }
};

QTEST_GUILESS_MAIN(tst_autostartstore)
#include "tst_autostartstore.moc"
