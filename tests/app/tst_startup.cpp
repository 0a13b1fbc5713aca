#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

// A bound, not a pace: a sanitizer build on a loaded machine takes many
// seconds to start the program.
constexpr int kProcessDeadlineMs = 60000;

// Starts the built program as real processes in the test's working folder.
class TstStartup : public QObject
{
    Q_OBJECT

    QString program;
    QString tag;
    QList<QProcess*> running;

    // The instance's socket, beside its lock in the runtime folder.
    QString socketName() const { return runtimeDir() + QStringLiteral("/KovalinOrvessaSocket") + tag; }
    // The session's runtime folder, where the instance lock lives.
    static QString runtimeDir() { return QDir::current().filePath(QStringLiteral("runtime")); }

    QProcess* start(const QStringList& args)
    {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KO_INSTANCE_TAG"), tag);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(program, args);
        running << p;
        return p;
    }

    // The running instance answers on its socket once its window is up.
    bool listening() const
    {
        QLocalSocket probe;
        probe.connectToServer(socketName());
        const bool up = probe.waitForConnected(200);
        probe.abort();
        return up;
    }

    static bool logged(QProcess* p, QByteArray& log, const QByteArray& line)
    {
        log += p->readAllStandardError();
        return log.contains(line);
    }

    // Never the whole process group: a process that ended has the id 0.
    static void signalIfRunning(QProcess* p, int signal)
    {
        if (p->state() != QProcess::NotRunning && p->processId() > 0)
            ::kill(pid_t(p->processId()), signal);
    }

    void killHard(QProcess* p)
    {
        signalIfRunning(p, SIGKILL);
        p->waitForFinished(5000);
    }

private slots:
    void initTestCase()
    {
        program = qEnvironmentVariable("KO_BINARY_DIR") + QStringLiteral("/src/KovalinOrvessa");
        QVERIFY2(QFile::exists(program), qPrintable(program));
        QVERIFY(QDir().mkpath(runtimeDir()));
        QVERIFY(QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void init()
    {
        tag = QStringLiteral("-test-%1-%2")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QRandomGenerator::global()->generate());
    }

    void cleanup()
    {
        for (QProcess* p : running) {
            if (p->state() != QProcess::NotRunning)
                killHard(p);
        }
        qDeleteAll(running);
        running.clear();
        // A killed instance leaves its socket file behind.
        QLocalServer::removeServer(socketName());
    }

    void secondStartActivatesTheFirst_data()
    {
        // The offscreen platform has no system tray: a log-in start then keeps
        // its window shown (and says so) instead of leaving it out of reach.
        QTest::addColumn<QStringList>("firstArgs");
        QTest::addColumn<bool>("autostart");
        QTest::newRow("shown") << QStringList() << false;
        QTest::newRow("--autostart without a tray: shown") << QStringList{"--autostart"} << true;
        QTest::newRow("--autostart as a later argument") << QStringList{"x", "--autostart"} << true;
        QTest::newRow("upper case is not the word") << QStringList{"--AUTOSTART"} << false;
    }
    void secondStartActivatesTheFirst()
    {
        QFETCH(QStringList, firstArgs);
        QFETCH(bool, autostart);

        QProcess* first = start(firstArgs);
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(listening(), kProcessDeadlineMs);
        QByteArray firstLog;
        QTRY_VERIFY_WITH_TIMEOUT(logged(first, firstLog, "主窗口耗时: "), kProcessDeadlineMs);
        // Font, then folders, then the window.
        int at = -1;
        for (const char* line : {"load font", "a.setFont(gFont.font());", "Workspace_Config", "Target",
                                 "Frequency", "主窗口耗时: "}) {
            const int next = firstLog.indexOf(line);
            QVERIFY2(next > at, line);
            at = next;
        }
        for (const char* folder : {"Workspace_Config", "Target", "Frequency"})
            QVERIFY(QDir::current().exists(QString::fromLatin1(folder)));

        QProcess* second = start({});
        QVERIFY(second->waitForFinished(kProcessDeadlineMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        const QByteArray secondLog = second->readAllStandardError();
        QVERIFY2(!secondLog.contains("主窗口耗时"), secondLog.constData());
        QVERIFY2(!secondLog.contains("load font"), secondLog.constData());

        const QByteArray expected = "Activate: window was visible true now visible true active true";
        QTRY_VERIFY2_WITH_TIMEOUT(logged(first, firstLog, expected), firstLog.constData(),
                                  kProcessDeadlineMs);
        QCOMPARE(firstLog.contains("No system tray to hide the window in"), autostart);
        QCOMPARE(first->state(), QProcess::Running);
    }

    void foldersPresentAreKept()
    {
        for (const char* folder : {"Workspace_Config", "Target", "Frequency"})
            QDir::current().mkpath(QString::fromLatin1(folder));
        QProcess* p = start({});
        QTRY_VERIFY_WITH_TIMEOUT(listening(), kProcessDeadlineMs);
        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT(logged(p, log, "主窗口耗时: "), kProcessDeadlineMs);
        QVERIFY(log.contains(" 文件夹  Workspace_Config 已经存在,跳过创建"));
        QVERIFY(!log.contains("创建成功"));
    }

    // Of two starts of one session, exactly one stays: the other ends with
    // code 0, shows no window, and its "Activate" reaches the one that stayed.
    void checkOneStays(QProcess* a, QProcess* b)
    {
        QTRY_VERIFY_WITH_TIMEOUT(a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning,
                                 kProcessDeadlineMs);
        QProcess* ended = a->state() == QProcess::NotRunning ? a : b;
        QProcess* stayed = ended == a ? b : a;
        const QByteArray endedLog = ended->readAllStandardError();
        QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
        QVERIFY2(ended->exitCode() == 0, endedLog.constData());
        QVERIFY2(!endedLog.contains("主窗口耗时"), endedLog.constData());

        QByteArray log;
        QTRY_VERIFY2_WITH_TIMEOUT(logged(stayed, log, "Activate: window was visible"), log.constData(),
                                  kProcessDeadlineMs);
        QCOMPARE(stayed->state(), QProcess::Running);
        QVERIFY(log.contains("主窗口耗时"));
        killHard(stayed);
    }

    // Two starts at the same moment, many times over.
    void simultaneousStartsLeaveOne()
    {
        const int pairs = 20;
        QElapsedTimer clock;
        clock.start();
        for (int pair = 0; pair < pairs; ++pair) {
            tag = QStringLiteral("-race-%1-%2").arg(QCoreApplication::applicationPid()).arg(pair);
            QProcess* a = start({});
            QProcess* b = start({});
            QVERIFY(a->waitForStarted() && b->waitForStarted());
            checkOneStays(a, b);
            if (QTest::currentTestFailed())
                return;
            QLocalServer::removeServer(socketName());
        }
        qDebug() << pairs << "pairs in" << clock.elapsed() << "ms";
    }

    // The same on a machine so busy that a start takes seconds: the pairs are
    // held up together (stopped) part way through their start.
    void slowSimultaneousStartsLeaveOne()
    {
        struct Pair
        {
            QString tag;
            QProcess* a;
            QProcess* b;
        };
        QList<Pair> pairs;
        for (int pair = 0; pair < 6; ++pair) {
            tag = QStringLiteral("-slow-%1-%2").arg(QCoreApplication::applicationPid()).arg(pair);
            QProcess* a = start({});
            QProcess* b = start({});
            QVERIFY(a->waitForStarted() && b->waitForStarted());
            pairs.append({tag, a, b});
            QTest::qWait(15);
        }
        for (const Pair& p : pairs) {
            signalIfRunning(p.a, SIGSTOP);
            signalIfRunning(p.b, SIGSTOP);
        }
        QTest::qWait(3500);
        for (const Pair& p : pairs) {
            signalIfRunning(p.a, SIGCONT);
            signalIfRunning(p.b, SIGCONT);
        }
        for (const Pair& p : pairs) {
            tag = p.tag;
            checkOneStays(p.a, p.b);
            if (QTest::currentTestFailed())
                return;
            QLocalServer::removeServer(socketName());
        }
    }

    // Settings and configuration files that are FIFOs neither hold the start
    // nor keep the program from ending when it is told to (SIGTERM).
    void fifoFilesDoNotHoldTheStart()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("Workspace_Config")));
        const QStringList fifos{QStringLiteral("EQ_systemsetting_file.KVconfig"),
                                QStringLiteral("Workspace_Config/EQ_config.KVconfig")};
        const auto removeAll = qScopeGuard([&fifos] {
            for (const QString& fifo : fifos) {
                QFile::remove(fifo);
                QFile::remove(fifo + QStringLiteral(".bak"));
            }
        });
        for (const QString& fifo : fifos) {
            QFile::remove(fifo);
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        }
        QElapsedTimer clock;
        clock.start();
        QProcess* p = start({});
        QByteArray log;
        QTRY_VERIFY2_WITH_TIMEOUT(logged(p, log, "主窗口耗时: "), log.right(2000).constData(),
                                  kProcessDeadlineMs);
        qDebug() << "window up after" << clock.elapsed() << "ms";
        for (const QString& fifo : fifos) {
            QVERIFY2(QFileInfo(fifo + QStringLiteral(".bak")).exists(), qPrintable(fifo));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(fifo).isFile(), 5000);
        }
        signalIfRunning(p, SIGTERM);
        QVERIFY(p->waitForFinished(kProcessDeadlineMs));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    }

    // A killed instance leaves its marker behind; the next start must not be
    // locked out by it.
    void killedInstanceDoesNotLockOut()
    {
        QProcess* crashed = start({});
        QTRY_VERIFY_WITH_TIMEOUT(listening(), kProcessDeadlineMs);
        killHard(crashed);
        QVERIFY(!listening());

        QProcess* next = start({"--autostart"});
        QTRY_VERIFY_WITH_TIMEOUT(listening(), kProcessDeadlineMs);
        QCOMPARE(next->state(), QProcess::Running);

        QProcess* later = start({});
        QVERIFY(later->waitForFinished(kProcessDeadlineMs));
        QCOMPARE(later->exitCode(), 0);
        QByteArray log;
        QTRY_VERIFY2_WITH_TIMEOUT(logged(next, log, "now visible true"), log.constData(), kProcessDeadlineMs);
    }
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
