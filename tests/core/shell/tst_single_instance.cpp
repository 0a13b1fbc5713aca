#include "core/shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

class TstSingleInstance : public QObject
{
    Q_OBJECT

    QString lockPath;
    QString server;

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
        QScopedPointer<QLocalSocket> s(client(server, chunks, close));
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
        QScopedPointer<QLocalSocket> s(client(server, {}, false));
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
        QScopedPointer<QLocalSocket> s2(client(server, {"Activate"}, true));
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
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        auto restore = qScopeGuard([&saved] { qputenv("XDG_RUNTIME_DIR", saved); });
        qputenv("XDG_RUNTIME_DIR", QDir::currentPath().toLocal8Bit());
        QCOMPARE(SingleInstance::lockFilePath(QStringLiteral("name")),
                 QDir::currentPath() + QStringLiteral("/name.lock"));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString fallback = SingleInstance::lockFilePath(QStringLiteral("name"));
        QVERIFY2(fallback.startsWith(QDir::tempPath() + QStringLiteral("/name-")), qPrintable(fallback));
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
