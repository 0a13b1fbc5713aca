#include "core/shell/QuitSignalHandler.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {

volatile std::sig_atomic_t previousHandlerRan = 0;
extern "C" void previousHandler(int)
{
    previousHandlerRan = 1;
}

// Runs the event loop until it quits, or fails it after 10 s instead of hanging.
int execGuarded(bool* timedOut)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [timedOut] {
        *timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    return QCoreApplication::exec();
}

} // namespace

// Logging out, Ctrl+C and a closed terminal end the program through its
// normal quit path: the event loop returns and aboutToQuit is emitted.
class tst_quitsignals : public QObject
{
    Q_OBJECT
private slots:
    void signalQuitsTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalQuitsTheEventLoop()
    {
        QFETCH(int, signal);
        QuitSignalHandler handler;
        QVERIFY(handler.install());
        QSignalSpy requested(&handler, &QuitSignalHandler::quitRequested);
        QSignalSpy quitting(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);

        bool timedOut = false;
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        const int code = execGuarded(&timedOut);

        QVERIFY(!timedOut);
        QCOMPARE(code, 0);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).toInt(), signal);
        QCOMPARE(quitting.count(), 1);
    }

    // A signal that comes before the window exists (while the start waits for
    // the instance lock, say) is not lost and does not end the program where it
    // stands: it quits through the event loop once that runs.
    void signalBeforeTheEventLoopQuitsItOnceItRuns()
    {
        QVERIFY(QuitSignalHandler::catchEarly());
        std::raise(SIGTERM); // still alive: caught, not yet handled
        QuitSignalHandler handler;
        QVERIFY(handler.install());
        QSignalSpy requested(&handler, &QuitSignalHandler::quitRequested);
        bool timedOut = false;
        const int code = execGuarded(&timedOut);
        QVERIFY(!timedOut);
        QCOMPARE(code, 0);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).toInt(), int(SIGTERM));
    }

    // The handlers that were there before come back with the handler's end.
    void previousHandlersComeBack()
    {
        struct sigaction own = {};
        own.sa_handler = previousHandler;
        sigemptyset(&own.sa_mask);
        struct sigaction before = {};
        QCOMPARE(::sigaction(SIGHUP, &own, &before), 0);
        {
            QuitSignalHandler handler;
            QVERIFY(handler.install());
            QuitSignalHandler second;
            QVERIFY(!second.install()); // one at a time
        }
        previousHandlerRan = 0;
        std::raise(SIGHUP);
        QCOMPARE(int(previousHandlerRan), 1);
        ::sigaction(SIGHUP, &before, nullptr);
        QuitSignalHandler again;
        QVERIFY(again.install());
    }
};

QTEST_GUILESS_MAIN(tst_quitsignals)
#include "tst_quitsignals.moc"
