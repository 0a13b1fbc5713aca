// The polling and receive threads against the emulated device: opening on
// plug-in, frames handed to the GUI thread, one disconnection per lost
// device, handles closed, re-plugging.
#include "core/device/ConnectThread.h"
#include "core/device/DeviceCommand.h"
#include "core/device/DeviceEventSource.h"
#include "core/device/SystemDeviceEvents.h"
#include "core/device/TimedDeviceEvents.h"
#include "core/device/UdevDeviceEvents.h"
#include "core/device/kv_hid_new.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"
#include "support/DeviceThreads.h"
#include "support/LogCapture.h"

#include <EmulatedDevice.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <QtEndian>

#include <chrono>
#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

using kvemu::EmulatedDevice;

// Receives frames through the queued connection, by the type's full name.
class FrameSink : public QObject
{
    Q_OBJECT
public:
    QVector<kv_hid_new::CustomHidFrameInfo> frames;
    bool allOnGuiThread = true;
public slots:
    void onFrame(kv_hid_new::CustomHidFrameInfo chfi)
    {
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
        frames.append(chfi);
    }
};

// What udevd multicasts when a device node comes or goes, in libudev's own
// format: a header (with the subsystem's hash, which the monitor's socket
// filter checks) and the device's properties. Sending to the group needs
// CAP_NET_ADMIN; false when the system refuses.
bool announceLikeUdevd(const char* subsystem, int seqnum)
{
    auto murmur2 = [](const char* s) {
        const quint32 m = 0x5bd1e995;
        int len = int(std::strlen(s));
        quint32 h = quint32(len);
        const auto* data = reinterpret_cast<const unsigned char*>(s);
        for (; len >= 4; data += 4, len -= 4) {
            quint32 k;
            std::memcpy(&k, data, 4);
            k *= m;
            k ^= k >> 24;
            k *= m;
            h = h * m ^ k;
        }
        switch (len) {
        case 3:
            h ^= quint32(data[2]) << 16;
            Q_FALLTHROUGH();
        case 2:
            h ^= quint32(data[1]) << 8;
            Q_FALLTHROUGH();
        case 1:
            h ^= data[0];
            h *= m;
        }
        h ^= h >> 13;
        h *= m;
        return h ^ (h >> 15);
    };
    const QByteArray properties = QByteArray("ACTION=add") + '\0' + "DEVPATH=/devices/virtual/" + subsystem +
                                  "/test" + QByteArray::number(seqnum) + '\0' + "SUBSYSTEM=" + subsystem +
                                  '\0' + "SEQNUM=" + QByteArray::number(seqnum) + '\0';
    struct
    {
        char prefix[8];
        quint32 magic, headerSize, propertiesOff, propertiesLen, subsystemHash, devtypeHash, bloomHi, bloomLo;
    } header{};
    std::memcpy(header.prefix, "libudev", 8);
    header.magic = qToBigEndian(quint32(0xfeedcafe));
    header.headerSize = sizeof header;
    header.propertiesOff = sizeof header;
    header.propertiesLen = quint32(properties.size());
    header.subsystemHash = qToBigEndian(murmur2(subsystem));
    QByteArray message(reinterpret_cast<const char*>(&header), sizeof header);
    message += properties;

    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        return false;
    sockaddr_nl to{};
    to.nl_family = AF_NETLINK;
    to.nl_groups = 2; // udevd's group
    const bool sent = sendto(fd, message.constData(), size_t(message.size()), 0,
                             reinterpret_cast<sockaddr*>(&to), sizeof to) == message.size();
    ::close(fd);
    return sent;
}

// Announces changes when the test says so, as udev does.
class AnnouncedDeviceEvents : public DeviceEventSource
{
    Q_OBJECT
public:
    int recheckIntervalMs() const override { return 0; }
    void announce() { emit changed(); }
};

class tst_hid_threads : public QObject
{
    Q_OBJECT
    EmulatedDevice& emu = EmulatedDevice::instance();

    // Opens the emulated device the way the polling thread leaves it.
    void connectDirectly()
    {
        emu.plug();
        currentHidDevice = hid_open(ConnectThread::VendorId, ConnectThread::ProductId, nullptr);
        QVERIFY(currentHidDevice.load());
    }

private slots:
    void initTestCase() { LogCapture::install(); }
    void init()
    {
        emu.reset();
        DeviceState::resetAll();
        currentHidDevice = nullptr;
        SystemSettings::setLanguage(1);
        LogCapture::clear();
    }
    void cleanup()
    {
        emu.unplug();
        if (hid_device* d = currentHidDevice.exchange(nullptr))
            hid_close(d);
        QCOMPARE(emu.openHandles(), 0);
    }

    void opensWithinAFewPollingPeriodsOfPlugIn()
    {
        ConnectThread poller;
        QSignalSpy connected(&poller, &ConnectThread::Connected_Success);
        poller.start(QThread::InheritPriority);
        // It keeps looking while nothing is plugged in, without opening.
        QVERIFY(QTest::qWaitFor([this] { return emu.enumerations() >= 2; }, 2000));
        QCOMPARE(connected.count(), 0);
        QCOMPARE(emu.openAttempts(), 0);

        const auto plugged = std::chrono::steady_clock::now();
        emu.plug();
        QVERIFY(emu.waitForOpenHandles(1, 2000));
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - plugged);
        // A few 10 ms polling periods, with room for a loaded machine.
        QVERIFY2(ms.count() < 300, qPrintable(QString("opened after %1 ms").arg(ms.count())));
        QVERIFY(poller.wait(2000)); // the polling thread ends after success
        QVERIFY(currentHidDevice.load());
        QVERIFY(poller.running); // left as it was
        QTRY_COMPARE(connected.count(), 1);
        QCOMPARE(emu.successfulOpens(), 1);
    }

    // With a source that announces changes the poller looks once, then
    // sleeps until told; an announced plug-in is opened at once.
    void announcedPlugInOpensWithoutPollingMeanwhile()
    {
        AnnouncedDeviceEvents events;
        ConnectThread poller;
        poller.setEventSource(&events);
        QSignalSpy connected(&poller, &ConnectThread::Connected_Success);
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QTRY_COMPARE(emu.enumerations(), 1);
        QTest::qWait(400);
        QCOMPARE(emu.enumerations(), 1); // no looking on a clock
        QCOMPARE(emu.openAttempts(), 0);

        // A change that brings nothing of ours: one more look, nothing opened.
        events.announce();
        QTRY_COMPARE(emu.enumerations(), 2);
        QTest::qWait(100);
        QCOMPARE(emu.openAttempts(), 0);

        emu.plug();
        QTest::qWait(200);
        QCOMPARE(emu.enumerations(), 2); // unannounced, not seen
        const auto announced = std::chrono::steady_clock::now();
        events.announce();
        QVERIFY(emu.waitForOpenHandles(1, 2000));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - announced);
        QVERIFY2(ms.count() < 300, qPrintable(QString("opened after %1 ms").arg(ms.count())));
        QVERIFY(poller.wait(2000));
        QTRY_COMPARE(connected.count(), 1);
        QCOMPARE(emu.successfulOpens(), 1);
    }

    // A poller asleep until an announcement still ends when told to.
    void announcedSourceStillEndsOnRequest()
    {
        AnnouncedDeviceEvents events;
        ConnectThread poller;
        poller.setEventSource(&events);
        poller.start(QThread::InheritPriority);
        QTRY_COMPARE(emu.enumerations(), 1);
        QTest::qWait(50);
        poller.setRunning(false);
        QVERIFY(poller.wait(1000));
        QCOMPARE(emu.enumerations(), 1);
    }

    // When the source goes away the poller falls back to its clock.
    void lostSourceFallsBackToTheClock()
    {
        auto events = std::make_unique<AnnouncedDeviceEvents>();
        ConnectThread poller;
        poller.setEventSource(events.get());
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QTRY_COMPARE(emu.enumerations(), 1);
        events.reset();
        emu.plug();
        QVERIFY(poller.wait(2000));
        QCOMPARE(emu.successfulOpens(), 1);
    }

    // A clock source of a given period: a plug-in is found without any
    // announcement, within about that period.
    void timedSourceFindsAPlugInByItself()
    {
        TimedDeviceEvents events(20);
        ConnectThread poller;
        poller.setEventSource(&events);
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QVERIFY(QTest::qWaitFor([this] { return emu.enumerations() >= 5; }, 2000));
        const auto plugged = std::chrono::steady_clock::now();
        emu.plug();
        QVERIFY(emu.waitForOpenHandles(1, 2000));
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - plugged);
        QVERIFY2(ms.count() < 300, qPrintable(QString("opened after %1 ms").arg(ms.count())));
        QVERIFY(poller.wait(2000));
    }

    // udev's monitor is used only where udevd runs (its control socket is
    // there); elsewhere, as in most containers, the system source is the clock.
    void udevOnlyWhereItRuns()
    {
        UdevDeviceEvents missing;
        QVERIFY(!missing.open(QStringLiteral("/nonexistent/udev/control")));
        QVERIFY(!missing.isOpen());

        QTemporaryDir dir;
        const QString control = dir.filePath(QStringLiteral("control"));
        QFile stand(control);
        QVERIFY(stand.open(QIODevice::WriteOnly));
        stand.close();
        UdevDeviceEvents present;
        if (!present.open(control))
            QSKIP("no netlink socket for a udev monitor here");
        QVERIFY(present.isOpen());
        QCOMPARE(present.recheckIntervalMs(), 0);

        setSystemDeviceEventsFactory({});
        auto restore = qScopeGuard(
            [] { setSystemDeviceEventsFactory([] { return std::make_unique<TimedDeviceEvents>(); }); });
        const auto system = makeSystemDeviceEvents();
        const bool udevRuns = QFileInfo::exists(UdevDeviceEvents::defaultControlPath());
        QCOMPARE(system->recheckIntervalMs() == 0, udevRuns);
    }

    // udev's announcement of a new hidraw node wakes the poller, which opens
    // the device at once; nodes of other kinds are not announced.
    void udevAnnouncementOpensTheDevice()
    {
        QTemporaryDir dir;
        const QString control = dir.filePath(QStringLiteral("control"));
        QFile stand(control);
        QVERIFY(stand.open(QIODevice::WriteOnly));
        stand.close();
        UdevDeviceEvents events;
        if (!events.open(control))
            QSKIP("no netlink socket for a udev monitor here");
        QSignalSpy changed(&events, &DeviceEventSource::changed);
        if (!announceLikeUdevd("input", 1))
            QSKIP("no sending to udev's netlink group here");
        QTest::qWait(200);
        QCOMPARE(changed.count(), 0);

        ConnectThread poller;
        poller.setEventSource(&events);
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QTRY_COMPARE(emu.enumerations(), 1);
        emu.plug();
        const auto announced = std::chrono::steady_clock::now();
        QVERIFY(announceLikeUdevd("hidraw", 2));
        // The monitor is read on this thread, in its event loop.
        QTRY_COMPARE_WITH_TIMEOUT(emu.openHandles(), 1, 2000);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - announced);
        QVERIFY2(ms.count() < 300, qPrintable(QString("opened after %1 ms").arg(ms.count())));
        QCOMPARE(changed.count(), 1);
        QVERIFY(poller.wait(2000));
        QCOMPARE(emu.enumerations(), 2);
    }

    // Each poll lists the device's ids; nothing is opened until it is listed,
    // and the device is opened once it is.
    void pollingListsAndOpensOnlyWhatIsThere()
    {
        ConnectThread poller;
        QSignalSpy connected(&poller, &ConnectThread::Connected_Success);
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QVERIFY(QTest::qWaitFor([this] { return emu.enumerations() >= 10; }, 2000));
        QCOMPARE(emu.openAttempts(), 0);

        emu.schedulePlug(true, 30);
        QVERIFY(poller.wait(2000));
        QCOMPARE(emu.openAttempts(), 1);
        QCOMPARE(emu.successfulOpens(), 1);
        QTRY_COMPARE(connected.count(), 1);
    }

    // A device listed from the first poll on is opened by that poll.
    void deviceAlreadyThereOpensAtOnce()
    {
        emu.plug();
        ConnectThread poller;
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QVERIFY(poller.wait(2000));
        QCOMPARE(emu.enumerations(), 1);
        QCOMPARE(emu.successfulOpens(), 1);
        QVERIFY(currentHidDevice.load());
    }

    // The label hears of the text once per polling run, not once per poll;
    // a new run (after a connection was lost) tells it again.
    void disconnectedTextIsSentOncePerRun()
    {
        ConnectThread poller;
        QStringList shown;
        connect(&poller, &ConnectThread::connectionTextChanged, this,
                [&shown](const QString& text) { shown << text; });
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        const QString label = DeviceState::labelText(QStringLiteral("Disconnected"));
        QStringList expected;
        for (int run = 1; run <= 2; ++run) {
            expected << label;
            poller.setRunning(true);
            poller.start(QThread::InheritPriority);
            // Well past the periodic check of the text.
            const int polls = emu.enumerations();
            QTest::qWait(ConnectThread::TextCheckIntervalMs + 300);
            QVERIFY(emu.enumerations() - polls >= 5);
            QCOMPARE(shown, expected);
            poller.setRunning(false);
            QVERIFY(poller.wait(2000));
            QCoreApplication::processEvents();
        }
    }

    // A change of language while polling reaches the label at the next check.
    void changedTextIsSentAgain()
    {
        ConnectThread poller;
        QStringList shown;
        connect(&poller, &ConnectThread::connectionTextChanged, this,
                [&shown](const QString& text) { shown << text; });
        auto endThread = qScopeGuard([&poller] { endDeviceThreads(&poller, nullptr); });
        poller.start(QThread::InheritPriority);
        QTRY_COMPARE(shown.size(), 1);
        SystemSettings::setLanguage(0);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 3 * ConnectThread::TextCheckIntervalMs);
        QCOMPARE(shown.last(), DeviceState::labelText(QStringLiteral("未连接")));
        QTest::qWait(ConnectThread::TextCheckIntervalMs + 200);
        QCOMPARE(shown.size(), 2);
    }

    void pollingShowsTheDisconnectedText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << 0 << QStringLiteral("未连接");
        QTest::newRow("English") << 1 << QStringLiteral("Disconnected");
        QTest::newRow("other language leaves it") << 2 << QStringLiteral("before");
    }
    void pollingShowsTheDisconnectedText()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        SystemSettings::setLanguage(language);
        status_bar_value.connect_status = "before";
        QString shown = QStringLiteral("   before   ");
        sendEnabled = 1;
        deviceConnected = 1;

        ConnectThread poller;
        connect(&poller, &ConnectThread::connectionTextChanged, this,
                [&shown](const QString& text) { shown = text; });
        poller.start(QThread::InheritPriority);
        QTRY_COMPARE(sendEnabled.load(), 0);
        QCOMPARE(deviceConnected.load(), 0);
        QTest::qWait(50);
        QCOMPARE(status_bar_value.connect_status, text);
        QCOMPARE(shown, text.isNull() ? QStringLiteral("   before   ") : DeviceState::labelText(text));
        poller.setRunning(false);
        QVERIFY(poller.wait(2000));
        QCOMPARE(int(emu.writtenCount()), 0); // nothing is written while no device is there
    }

    void framesReachTheGuiThreadQueued()
    {
        connectDirectly();
        FrameSink sink;
        kv_hid_new_recv receiver;
        QVERIFY(connect(&receiver, SIGNAL(kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo)), &sink,
                        SLOT(onFrame(kv_hid_new::CustomHidFrameInfo))));
        QSignalSpy lost(&receiver, &kv_hid_new_recv::HidDeviceDisconnected);
        receiver.start(QThread::InheritPriority);
        auto endThread = qScopeGuard([&receiver] { endDeviceThreads(nullptr, &receiver); });

        emu.injectFrame(0x1207, 0, 1, 1);
        emu.injectReport(
            {0x22, 0x33, 0x20, 0x01, 0x01, 0x9D, 0x01, 0, 0, 0, 9, 0, 0, 0x66, 0x77}); // 15 bytes
        emu.injectFrame(0x1101, 5, 1, 1, 0x20);
        emu.injectReport(
            {0x22, 0x33, 0x20, 1, 1, 0x11, 0x01, 0, 0, 0, 1, 0, 0, 0x66, 0x78, 0}); // bad end marker
        emu.injectFrame(0x0000, 3, 1, 1);                                           // command 0
        emu.injectFrame(0x9D01, 0xFFFFFFFF, 2, 0, 0x21);
        QTRY_COMPARE(sink.frames.size(), 3);
        QTest::qWait(20);
        QCOMPARE(sink.frames.size(), 3);
        QVERIFY(sink.allOnGuiThread);
        QCOMPARE(sink.frames[0].cmd, 0x1207u);
        QCOMPARE(sink.frames[1].cmd, 0x1101u);
        QCOMPARE(sink.frames[1].data, 5u);
        QCOMPARE(sink.frames[2].cmd, 0x9D01u);
        QCOMPARE(sink.frames[2].data, 0xFFFFFFFFu);
        QCOMPARE(int(sink.frames[2].total), 2);
        QCOMPARE(int(sink.frames[2].current), 0);
        QCOMPARE(sink.frames[2].protocol, 0x21u);

        const QStringList lines = LogCapture::lines();
        QCOMPARE(lines.count(" 线程运行 开始运行 "), 1);
        QCOMPARE(lines.count("recive cmd:0x1207"), 1);
        QCOMPARE(lines.count("recive cmd:0x1207 data:0 total:1 current:1 protocl:0x20"), 1);
        QCOMPARE(lines.count("recive cmd:0x9D01 data:-1 total:2 current:0 protocl:0x21"), 1);
        QCOMPARE(lines.filter(QRegularExpression("^QThread::currentThreadId\\(\\) ")).size(), 1);
        QCOMPARE(lines.filter("0x1101 data:1 ").size(), 0);

        emu.unplug();
        QVERIFY(receiver.wait(2000));
        QTRY_COMPARE(lost.count(), 1);
    }

    void unplugDuringABlockingReadDisconnectsOnce()
    {
        connectDirectly();
        kv_hid_new_recv receiver;
        QSignalSpy lost(&receiver, &kv_hid_new_recv::HidDeviceDisconnected);
        receiver.start(QThread::InheritPriority);
        auto endThread = qScopeGuard([&receiver] { endDeviceThreads(nullptr, &receiver); });
        QVERIFY(emu.waitForBlockedReader(2000));

        emu.unplug();
        QVERIFY(receiver.wait(2000));
        QCOMPARE(lost.count(), 1);
        QVERIFY(!currentHidDevice.load()); // the lost handle is closed and forgotten
        QCOMPARE(emu.openHandles(), 0);
        QCOMPARE(kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_connect_state, 1)), -1);
        QCOMPARE(LogCapture::count("[Waring] 读取不到数据卡死 "), 1);
        QCOMPARE(LogCapture::count("ertrtrtr"), 1);
        QTest::qWait(20);
        QCOMPARE(lost.count(), 1);
    }

    // The main window's part of the cycle, reduced to what the threads need.
    void replugCyclesLeakNoHandle()
    {
        ConnectThread poller;
        kv_hid_new_recv receiver;
        // The test's connections; they go right after the threads have ended,
        // with any call still queued, so nothing restarts a thread late.
        QObject wiring;
        auto endThreads = qScopeGuard([&] { endDeviceThreads(&poller, &receiver); });
        int connects = 0, disconnects = 0, maxHandles = 0;
        connect(&poller, &ConnectThread::Connected_Success, &wiring, [&] {
            ++connects;
            poller.setRunning(false);
            receiver.wait(); // a finished run must have ended before the next start
            receiver.start(QThread::InheritPriority);
        });
        connect(&receiver, &kv_hid_new_recv::HidDeviceDisconnected, &wiring, [&] {
            ++disconnects;
            poller.setRunning(true);
            poller.start(QThread::InheritPriority);
        });
        poller.start(QThread::InheritPriority);

        const int cycles = 5;
        for (int i = 1; i <= cycles; ++i) {
            emu.plug();
            QTRY_COMPARE(connects, i);
            QVERIFY(emu.waitForBlockedReader(2000));
            maxHandles = std::max(maxHandles, emu.openHandles());
            QCOMPARE(kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_connect_state, 1)), 16);
            emu.unplug();
            QTRY_COMPARE(disconnects, i);
            QVERIFY(receiver.wait(2000));
            QCOMPARE(emu.openHandles(), 0);
        }
        QCOMPARE(maxHandles, 1);
        QCOMPARE(emu.successfulOpens(), cycles);
        QCOMPARE(emu.connectCommands(), cycles);
        poller.setRunning(false);
        QVERIFY(poller.wait(2000));
        QCOMPARE(connects, cycles);
        QCOMPARE(disconnects, cycles);
    }

    void receiveWithoutADeviceReportsTheLoss()
    {
        kv_hid_new_recv receiver;
        QSignalSpy lost(&receiver, &kv_hid_new_recv::HidDeviceDisconnected);
        receiver.start(QThread::InheritPriority);
        QVERIFY(receiver.wait(2000));
        QCOMPARE(lost.count(), 1);
    }
};

QTEST_MAIN(tst_hid_threads)
#include "tst_hid_threads.moc"
