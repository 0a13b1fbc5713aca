#include "core/shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

class TstSingleInstance : public QObject
{
    Q_OBJECT

    QString key;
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
        key = QStringLiteral("KovalinOrvessaonlyOne-test-") + tag;
        server = QStringLiteral("KovalinOrvessaSocket-test-") + tag;
    }

    void laterInstanceActivatesTheFirst()
    {
        SingleInstance first(key, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QVERIFY(first.listen());
        QSignalSpy activated(&first, &SingleInstance::activateRequested);

        SingleInstance later(key, server);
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
        SingleInstance first(key, server);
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
        SingleInstance first(key, server);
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

    void staleMarkerIsTakenOver()
    {
        // A segment nobody answers for, and a socket file left behind.
        QSharedMemory leftover(key);
        QVERIFY(leftover.create(1));
        {
            QFile stale(QDir::tempPath() + QLatin1Char('/') + server);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        SingleInstance next(key, server);
        next.setTimeouts(300, 300);
        QElapsedTimer t;
        t.start();
        QCOMPARE(next.claim(), SingleInstance::FirstInstance);
        QVERIFY(t.elapsed() < 5000);
        QVERIFY(next.listen());

        // It now answers for the segment like any first instance.
        QSignalSpy activated(&next, &SingleInstance::activateRequested);
        SingleInstance later(key, server);
        QCOMPARE(later.claim(), SingleInstance::LaterInstance);
        QTRY_COMPARE(activated.count(), 1);
    }

    // A marker left by a killed instance is taken over without waiting for an
    // answer; one whose owner still runs (or names no owner) is asked as long
    // as before.
    void markerOwnerDecidesTheWait_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("waits");
        QTest::newRow("owner killed") << "killed" << false;
        QTest::newRow("owner alive, not answering") << "alive" << true;
        QTest::newRow("older marker without an owner") << "none" << true;
    }
    void markerOwnerDecidesTheWait()
    {
        QFETCH(QString, owner);
        QFETCH(bool, waits);
        SingleInstance::OwnerId pid = 0;
        if (owner == QLatin1String("killed")) {
            QProcess victim;
            victim.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(victim.waitForStarted());
            pid = victim.processId();
            victim.kill();
            QVERIFY(victim.waitForFinished());
            QVERIFY(SingleInstance::processGone(pid));
        } else if (owner == QLatin1String("alive")) {
            pid = QCoreApplication::applicationPid();
            QVERIFY(!SingleInstance::processGone(pid));
        }
        QSharedMemory leftover(key);
        QVERIFY(leftover.create(owner == QLatin1String("none") ? 1 : int(sizeof pid)));
        if (owner != QLatin1String("none"))
            std::memcpy(leftover.data(), &pid, sizeof pid);
        {
            QFile stale(QDir::tempPath() + QLatin1Char('/') + server);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }

        const int staleAfterMs = 1500;
        SingleInstance next(key, server);
        next.setTimeouts(staleAfterMs, 300);
        QElapsedTimer t;
        t.start();
        QCOMPARE(next.claim(), SingleInstance::FirstInstance);
        const qint64 waited = t.elapsed();
        if (waits)
            QVERIFY2(waited >= staleAfterMs, qPrintable(QString::number(waited)));
        else
            QVERIFY2(waited < staleAfterMs / 2, qPrintable(QString::number(waited)));
        QVERIFY(next.listen());

        // The new owner answers a later start like any first instance.
        QSignalSpy activated(&next, &SingleInstance::activateRequested);
        SingleInstance later(key, server);
        QCOMPARE(later.claim(), SingleInstance::LaterInstance);
        QTRY_COMPARE(activated.count(), 1);
    }

    // The owner's id in the marker is this process's once it holds it.
    void ownerWritesItsProcessId()
    {
        SingleInstance first(key, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        QSharedMemory view(key);
        QVERIFY(view.attach(QSharedMemory::ReadOnly));
        QCOMPARE(view.size() >= int(sizeof(SingleInstance::OwnerId)), true);
        SingleInstance::OwnerId pid = 0;
        std::memcpy(&pid, view.constData(), sizeof pid);
        QCOMPARE(pid, SingleInstance::OwnerId(QCoreApplication::applicationPid()));
    }

    void firstInstanceStillStartingIsWaitedFor()
    {
        SingleInstance first(key, server);
        QCOMPARE(first.claim(), SingleInstance::FirstInstance);
        // The first instance listens only once its window is up.
        QTimer::singleShot(200, &first, [&first] { first.listen(); });
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        // Run the later start on a worker thread so the event loop here goes on.
        QThread worker;
        SingleInstance::Role role = SingleInstance::FirstInstance;
        QObject::connect(&worker, &QThread::started, [&] {
            SingleInstance later(key, server);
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
