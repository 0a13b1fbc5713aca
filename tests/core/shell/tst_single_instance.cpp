#include "core/shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The runtime and temporary folders of the test, put back when it ends; the
// temporary folder is one of the test's own.
struct Environment
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray temp = qgetenv("TMPDIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    Environment()
    {
        const QString ownTemp = QDir::current().filePath(QStringLiteral("tmp"));
        QDir().mkpath(ownTemp);
        qputenv("TMPDIR", QFile::encodeName(ownTemp));
    }
    ~Environment()
    {
        hadRuntime ? qputenv("XDG_RUNTIME_DIR", runtime) : qunsetenv("XDG_RUNTIME_DIR");
        hadTemp ? qputenv("TMPDIR", temp) : qunsetenv("TMPDIR");
        const QString ownTemp = QDir::current().filePath(QStringLiteral("tmp"));
        for (const QString& name : {QStringLiteral("tmp"), QStringLiteral("runtime"), QStringLiteral("real"),
                                    QStringLiteral("target")}) {
            const QByteArray path = QFile::encodeName(QDir::current().filePath(name));
            ::chmod(path.constData(), 0700);
            if (::unlink(path.constData()) != 0)
                QDir(QFile::decodeName(path)).removeRecursively();
        }
        const QString own = ownTemp + QStringLiteral("/KovalinOrvessa-") + QString::number(::getuid());
        ::unlink(QFile::encodeName(own).constData());
    }
};

QString userFolderInTemp()
{
    return QDir::tempPath() + QStringLiteral("/KovalinOrvessa-") + QString::number(::getuid());
}

} // namespace

class TstSingleInstance : public QObject
{
    Q_OBJECT

    QString lockPath;
    QString server;
    // Where the instance listens: its bare name beside the lock.
    QString socketPath() const { return QFileInfo(lockPath).absolutePath() + QLatin1Char('/') + server; }

    // Connects as a later start would, sends the chunks, and leaves the
    // socket open unless told to close it.
    static QLocalSocket* client(const QString& name, const QList<QByteArray>& chunks, bool close)
    {
        auto* s = new QLocalSocket;
        s->connectToServer(name);
        if (!s->waitForConnected(2000))
            return s;
        for (const QByteArray& chunk : chunks) {
            s->write(chunk);
            s->waitForBytesWritten(2000);
            QTest::qWait(20);
        }
        if (close)
            s->disconnectFromServer();
        return s;
    }

private slots:
    void init()
    {
        const QString tag = QStringLiteral("%1-%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QRandomGenerator::global()->generate());
        lockPath = QDir::current().filePath(QStringLiteral("KovalinOrvessaonlyOne-test-") + tag + ".lock");
        server = QStringLiteral("KovalinOrvessaSocket-test-") + tag;
    }

    void laterInstanceActivatesTheFirst()
    {
        SingleInstance first(lockPath, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QVERIFY(first.listen());
        QSignalSpy activated(&first, &SingleInstance::activateRequested);

        SingleInstance later(lockPath, server);
        QCOMPARE(later.claim(), SingleInstance::LaterInstance);
        QTRY_COMPARE(activated.count(), 1);
    }

    void onlyTheExactWordActivates_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("activates");
        using L = QList<QByteArray>;
        QTest::newRow("Activate") << L{"Activate"} << true << true;
        QTest::newRow("Activate, client stays connected") << L{"Activate"} << false << true;
        QTest::newRow("in two pieces") << L{"Acti", "vate"} << true << true;
        QTest::newRow("lower case") << L{"activate"} << true << false;
        QTest::newRow("with line feed") << L{"Activate\n"} << true << false;
        QTest::newRow("line feed later") << L{"Activate", "\n"} << true << false;
        QTest::newRow("too short") << L{"Activat"} << true << false;
        QTest::newRow("nothing") << L{} << true << false;
    }
    void onlyTheExactWordActivates()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, close);
        QFETCH(bool, activates);
        SingleInstance first(lockPath, server);
        first.setTimeouts(300, 300);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QVERIFY(first.listen());
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        QScopedPointer<QLocalSocket> s(client(socketPath(), chunks, close));
        QVERIFY(s->state() == QLocalSocket::ConnectedState || close);
        // Past the message deadline the answer is final.
        QTest::qWait(500);
        QCOMPARE(activated.count(), activates ? 1 : 0);
        // The first instance hangs up in every case.
        QTRY_COMPARE(s->state(), QLocalSocket::UnconnectedState);
    }

    void silentClientDoesNotHoldTheEventLoop()
    {
        SingleInstance first(lockPath, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QVERIFY(first.listen());
        QScopedPointer<QLocalSocket> s(client(socketPath(), {}, false));
        QCOMPARE(s->state(), QLocalSocket::ConnectedState);
        QElapsedTimer t;
        t.start();
        int turns = 0;
        while (t.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ++turns;
        }
        // A blocking read would have spent the whole time in one turn.
        QVERIFY2(turns > 10, qPrintable(QString::number(turns)));
        // And a real request still gets through meanwhile.
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        QScopedPointer<QLocalSocket> s2(client(socketPath(), {"Activate"}, true));
        QTRY_COMPARE(activated.count(), 1);
    }

    // A lock file left by a killed instance holds no lock: the next start
    // takes it at once, and a socket file left beside it does not stop it.
    void staleLockFileIsTakenOver()
    {
        {
            QFile stale(lockPath);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("12345\n");
        }
        {
            QFile stale(QDir::tempPath() + QLatin1Char('/') + server);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        SingleInstance next(lockPath, server);
        next.setTimeouts(3000, 300);
        QElapsedTimer t;
        t.start();
        QCOMPARE(next.claim(), SingleInstance::FirstInstance);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(next.listen());

        // It now answers for the lock like any first instance.
        QSignalSpy activated(&next, &SingleInstance::activateRequested);
        SingleInstance later(lockPath, server);
        QCOMPARE(later.claim(), SingleInstance::LaterInstance);
        QTRY_COMPARE(activated.count(), 1);
    }

    // A holder that runs but never answers keeps its lock: the later start
    // waits its time and ends as the later one, never as a second window. A
    // holder that ends while it is waited for leaves the lock to the waiter.
    void lockHolderDecidesTheRole_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("role");
        QTest::newRow("holder alive, not answering") << 0 << int(SingleInstance::LaterInstance);
        QTest::newRow("holder ends while waited for") << 400 << int(SingleInstance::FirstInstance);
    }
    void lockHolderDecidesTheRole()
    {
        QFETCH(int, holdMs);
        QFETCH(int, role);
        // Another process holds the lock (flock(1) locks as the program does).
        QProcess holder;
        const QString seconds = holdMs > 0 ? QString::number(holdMs / 1000.0) : QStringLiteral("30");
        holder.start(QStringLiteral("flock"), {lockPath, QStringLiteral("sleep"), seconds});
        QVERIFY(holder.waitForStarted());
        auto endHolder = qScopeGuard([&holder] {
            holder.kill();
            holder.waitForFinished();
        });
        QTRY_VERIFY(QFile::exists(lockPath));
        QTest::qWait(100);

        const int answerWaitMs = 1500;
        SingleInstance next(lockPath, server);
        next.setTimeouts(answerWaitMs, 300);
        QElapsedTimer t;
        t.start();
        QCOMPARE(int(next.claim()), role);
        const qint64 waited = t.elapsed();
        if (role == SingleInstance::LaterInstance)
            QVERIFY2(waited >= answerWaitMs, qPrintable(QString::number(waited)));
        else
            QVERIFY2(waited < answerWaitMs, qPrintable(QString::number(waited)));
    }

    void lockFileLivesInTheRuntimeFolder()
    {
        const Environment environment;
        qputenv("XDG_RUNTIME_DIR", QDir::currentPath().toLocal8Bit());
        QCOMPARE(SingleInstance::lockFilePath(QStringLiteral("name")),
                 QDir::currentPath() + QStringLiteral("/name.lock"));
        // Without one: a folder of this user's own, made in the temporary folder.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString own = userFolderInTemp();
        QCOMPARE(SingleInstance::lockFilePath(QStringLiteral("name")), own + QStringLiteral("/name.lock"));
        struct stat st
        {
        };
        QVERIFY(::lstat(QFile::encodeName(own).constData(), &st) == 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }

    // A folder someone else could have made or could write in is not used:
    // without the runtime folder the program then runs without the rule.
    void foreignFoldersAreNotUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder of ours") << "link";
        QTest::newRow("mode 0755") << "0755";
        QTest::newRow("mode 0777") << "0777";
        QTest::newRow("another user's") << "owner";
        QTest::newRow("a file") << "file";
    }
    void foreignFoldersAreNotUsed()
    {
        QFETCH(QString, kind);
        const Environment environment;
        qunsetenv("XDG_RUNTIME_DIR");
        const QString own = userFolderInTemp();
        const QByteArray ownBytes = QFile::encodeName(own);
        const QString target = QDir::current().filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkpath(target));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0700) == 0);
        if (kind == QLatin1String("link")) {
            QVERIFY(::symlink(QFile::encodeName(target).constData(), ownBytes.constData()) == 0);
        } else if (kind == QLatin1String("file")) {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(::mkdir(ownBytes.constData(), 0700) == 0);
            if (kind == QLatin1String("owner")) {
                if (::getuid() != 0)
                    QSKIP("giving a folder to another user needs root");
                QVERIFY(::chown(ownBytes.constData(), 12345, 12345) == 0);
            } else {
                QVERIFY(::chmod(ownBytes.constData(), kind.toUInt(nullptr, 8)) == 0);
            }
        }

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("without the single-instance rule$")));
        QCOMPARE(SingleInstance::lockFilePath(QStringLiteral("KovalinOrvessaonlyOne")), QString());
        // No rule: every start runs, and nothing is made in that place.
        SingleInstance first(QString(), server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QVERIFY(!first.listen());
        SingleInstance second(QString(), server);
        QCOMPARE(second.claim(), SingleInstance::FirstInstance);
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The runtime folder is used only when it is this user's and nobody else
    // may write in it; else the folder of our own in the temporary folder.
    void foreignRuntimeFolderIsNotUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("writable by all") << "0777";
        QTest::newRow("a link") << "link";
        QTest::newRow("another user's") << "owner";
    }
    void foreignRuntimeFolderIsNotUsed()
    {
        QFETCH(QString, kind);
        const Environment environment;
        const QString runtime = QDir::current().filePath(QStringLiteral("runtime"));
        const QByteArray runtimeBytes = QFile::encodeName(runtime);
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(QStringLiteral("real")));
            QVERIFY(::chmod("real", 0700) == 0);
            QVERIFY(::symlink(QFile::encodeName(QDir::current().filePath(QStringLiteral("real"))).constData(),
                              runtimeBytes.constData()) == 0);
        } else {
            QVERIFY(::mkdir(runtimeBytes.constData(), 0700) == 0);
            if (kind == QLatin1String("owner")) {
                if (::getuid() != 0)
                    QSKIP("giving a folder to another user needs root");
                QVERIFY(::chown(runtimeBytes.constData(), 12345, 12345) == 0);
            } else {
                QVERIFY(::chmod(runtimeBytes.constData(), 0777) == 0);
            }
        }
        qputenv("XDG_RUNTIME_DIR", runtimeBytes);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^single instance: the runtime folder")));
        QCOMPARE(SingleInstance::lockFilePath(QStringLiteral("name")),
                 userFolderInTemp() + QStringLiteral("/name.lock"));
    }

    // The socket lies beside the lock, in the user's own folder: a socket of
    // the same name elsewhere (another user's program, in the shared
    // temporary folder) is never asked, with or without the runtime folder.
    void socketOfTheSameNameElsewhereNeverAnswers_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("no runtime folder") << false;
    }
    void socketOfTheSameNameElsewhereNeverAnswers()
    {
        QFETCH(bool, runtimeFolder);
        const Environment environment;
        const QString runtime = QDir::current().filePath(QStringLiteral("runtime"));
        if (runtimeFolder) {
            QVERIFY(::mkdir(QFile::encodeName(runtime).constData(), 0700) == 0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        const QString ownFolder = runtimeFolder ? runtime : userFolderInTemp();
        const QString lock = SingleInstance::lockFilePath(QStringLiteral("KovalinOrvessaonlyOne-test"));

        SingleInstance first(lock, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QVERIFY(first.listen());
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        // The stranger's socket, by the bare name, in the shared temporary folder.
        QLocalServer stranger;
        QLocalServer::removeServer(server);
        QVERIFY(stranger.listen(server));
        QVERIFY(stranger.fullServerName() != ownFolder + QLatin1Char('/') + server);

        SingleInstance later(lock, server);
        later.setTimeouts(2000, 300);
        QCOMPARE(later.claim(), SingleInstance::LaterInstance);
        QTRY_COMPARE(activated.count(), 1);
        QTest::qWait(100);
        QVERIFY(!stranger.hasPendingConnections());
        QCOMPARE(QFileInfo(lock).absolutePath(), ownFolder);
        QVERIFY(QFileInfo::exists(ownFolder + QLatin1Char('/') + server));
    }

    void firstInstanceStillStartingIsWaitedFor()
    {
        SingleInstance first(lockPath, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        // The first instance listens only once its window is up.
        QTimer::singleShot(200, &first, [&first] { first.listen(); });
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        // Run the later start on a worker thread so the event loop here goes on.
        QThread worker;
        SingleInstance::Role role = SingleInstance::FirstInstance;
        QObject::connect(&worker, &QThread::started, [&] {
            SingleInstance later(lockPath, server);
            later.setTimeouts(3000, 300);
            role = later.claim();
            worker.quit();
        });
        worker.start();
        // The later start gives up within its own timeouts; never leave the
        // thread running when a check fails.
        auto endWorker = qScopeGuard([&worker] {
            if (!worker.wait(10000))
                qFatal("the later start did not end");
        });
        QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 5000);
        QCOMPARE(role, SingleInstance::LaterInstance);
        QTRY_COMPARE(activated.count(), 1);
    }
};

QTEST_MAIN(TstSingleInstance)
#include "tst_single_instance.moc"
