#include "core/shell/QuitSignalHandler.h"
#include "support/DeviceWindowFixture.h"
#include "support/QuitLoop.h"

#include <csignal>

using namespace kvemu;

// When the main window goes (the program quits), the HID threads end with it:
// none may still read the device, close a handle under a read, log or report
// while the rest of the program and the process's statics are torn down.
class tst_quitthreads : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    static bool deviceThreadsEnded() { return !connectThread->isRunning() && !hidReceiver->isRunning(); }

    // Unplugs and plugs the device in again `times` times, each time until
    // the window is connected again.
    bool reconnect(int times)
    {
        for (int i = 0; i < times; ++i) {
            if (!f.pullOut() || !f.plugIn())
                return false;
        }
        return true;
    }

private slots:
    void cleanup() { f.stop(); }

    void windowGoneEndsTheDeviceThreads_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("reconnects");
        QTest::addColumn<bool>("pulledOut");
        QTest::addColumn<int>("keepAliveMs");
        QTest::newRow("two channels, connected") << "Rodel" << 0 << false << 0;
        QTest::newRow("two channels, after reconnects") << "Tovra Discrete" << 3 << false << 0;
        QTest::newRow("two channels, keep-alive every ms") << "Rodel" << 2 << false << 1;
        QTest::newRow("one channel, connected") << "Sarnik" << 1 << false << 0;
        QTest::newRow("pulled out, polling") << "Rodel" << 1 << true << 0;
    }
    void windowGoneEndsTheDeviceThreads()
    {
        QFETCH(QString, model);
        QFETCH(int, reconnects);
        QFETCH(bool, pulledOut);
        QFETCH(int, keepAliveMs);
        Model m;
        QVERIFY(modelFromName(model.toStdString(), &m));
        f.emu().setModel(m);
        f.emu().setKeepAliveInterval(keepAliveMs);
        f.start(1);
        QVERIFY(f.plugIn());
        QVERIFY(reconnect(reconnects));
        if (pulledOut)
            QVERIFY(f.pullOut());
        QVERIFY(pulledOut ? connectThread->isRunning() : hidReceiver->isRunning());

        f.w.reset();

        // At once, with no event handled in between.
        QVERIFY(deviceThreadsEnded());
        QCOMPARE(f.emu().openHandles(), 0);
        QCOMPARE(currentHidDevice.load(), nullptr);
        QCOMPARE(sendEnabled.load(), 0);
    }

    // The program's own road: SIGINT, the shutdown steps with the quit
    // command last, then the window goes with its threads.
    void sigintQuitEndsTheDeviceThreadsAfterTheQuitCommand()
    {
        f.emu().setModel(Model::TovraDiscrete);
        f.emu().setKeepAliveInterval(2);
        f.start(1);
        QVERIFY(f.plugIn());
        QVERIFY(reconnect(2));
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, f.w.get(), &MainWindow::onAboutToQuit);
        QuitSignalHandler quitSignals;
        QVERIFY(quitSignals.install());
        DeviceWindowFixture::commands();

        QVERIFY(runUntilQuit([] { std::raise(SIGINT); }));
        f.w.reset();

        QVERIFY(deviceThreadsEnded());
        QCOMPARE(f.emu().openHandles(), 0);
        const QString frames = DeviceWindowFixture::commands();
        QVERIFY2(frames.endsWith(QStringLiteral("1111:1")), qPrintable(frames));
        QCOMPARE(f.emu().quitCommands(), 1);
    }

    // A window made after the last one has gone (a restart within one
    // process) connects to the device again.
    void nextWindowConnectsAgain()
    {
        f.start(1);
        QVERIFY(f.plugIn());
        const int opens = f.emu().openAttempts();
        f.w.reset();
        QVERIFY(deviceThreadsEnded());

        // As start() does, but the device stays plugged in.
        clearWorkingFolder();
        DeviceWindowFixture::resetProcessState(1);
        writeSettingsWithLanguage(1);
        f.w = std::make_unique<MainWindow>();
        f.w->show();
        QVERIFY(QTest::qWaitFor([] { return sendEnabled.load() == 1; }, 5000));
        QVERIFY(f.emu().openAttempts() > opens);
        QCOMPARE(f.emu().openHandles(), 1);
        QVERIFY(hidReceiver->isRunning());
    }
};

QTEST_MAIN(tst_quitthreads)
#include "tst_quitthreads.moc"
