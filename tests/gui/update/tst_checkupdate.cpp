#include "core/shell/SystemSettings.h"
#include "core/update/AuthenticodeVerifier.h"
#include "core/update/InstallerLauncher.h"
#include "core/update/SignatureVerifier.h"
#include "core/update/UpdateSettings.h"
#include "gui/update/CHECKUPDATA.h"
#include "gui/update/Ui_CHECKUPDATA.h"

#include "support/LocalHttpsServer.h"
#include "support/UpdatePackages.h"
#include "support/UpdateTestKit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// A slow disk for the update's files: while slowWriteMs is set, every write
// into a file under "UpdateProgram" waits that long first, as on a disk busy
// with other writers. slowWrittenBytes counts what those writes stored.
std::atomic<int> slowWriteMs{0};
std::atomic<qint64> slowWrittenBytes{0};

bool intoUpdateFolder(int fd)
{
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    return strstr(target, "/UpdateProgram/") != nullptr;
}

} // namespace

// Every write of the process (Qt's files included) passes here, then goes on
// to the system's own function.
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const int delay = slowWriteMs.load();
    if (delay <= 0 || !intoUpdateFolder(fd))
        return next(fd, data, size);
    usleep(useconds_t(delay) * 1000);
    const ssize_t written = next(fd, data, size);
    if (written > 0)
        slowWrittenBytes += written;
    return written;
}

namespace {

// What happened, in order, across the fakes below.
QStringList events;

// A path in the download's own fresh folder, written as if it were
// "UpdateProgram" itself (the fresh folder's name is made up anew each time).
QString sameFolder(const QString& path)
{
    static const QRegularExpression fresh(QStringLiteral("/UpdateProgram/download-[^/]+/"));
    return QString(path).replace(fresh, QStringLiteral("/UpdateProgram/"));
}

class FakeVerifier : public SignatureVerifier
{
public:
    explicit FakeVerifier(bool accept) : accept(accept) {}
    bool verify(const QString& path, QString* reason) override
    {
        events << QStringLiteral("verify ") + sameFolder(path);
        if (!accept && reason)
            *reason = QStringLiteral("fake rejection");
        return accept;
    }
    bool accept;
};

class FakeLauncher : public InstallerLauncher
{
public:
    explicit FakeLauncher(bool starts) : starts(starts) {}
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        events << QStringLiteral("start ") + sameFolder(program);
        if (!arguments.isEmpty())
            events << QStringLiteral("arguments ") + arguments.join(QLatin1Char('|'));
        if (!QFile::exists(program))
            events << QStringLiteral("program missing at start");
        return starts;
    }
    bool starts;
};

const QString downloadFolder()
{
    return QDir::current().filePath(QStringLiteral("UpdateProgram"));
}

// The running download's own folder inside "UpdateProgram"; empty if there is
// not exactly one.
QString freshFolder()
{
    const QStringList found =
        QDir(downloadFolder()).entryList({QStringLiteral("download-*")}, QDir::Dirs | QDir::NoSymLinks);
    return found.size() == 1 ? downloadFolder() + QLatin1Char('/') + found.first() : QString();
}

// The process's resident memory, bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

// Processor time of the calling thread, milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Time the calling thread has so far waited for a processor while ready to
// run, milliseconds; 0 where the system does not tell.
double threadQueuedMs()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return stat.readAll().split(' ').value(1).toDouble() / 1e6;
}

// Ticks in the window's event loop: the longest stretch the thread was held
// without coming back to it, and the highest memory seen. Held is measured
// twice: as processor time, and as clock time less the time the thread only
// waited for a processor (a loaded machine that schedules the test late does
// not count; a thread stuck in a slow write does).
struct EventLoopWatch
{
    QTimer timer;
    double lastCpu = threadCpuMs();
    double lastQueued = threadQueuedMs();
    QElapsedTimer wall;
    qint64 lastWall = 0;
    double lastWallMs = 0;
    double longestCpuGap = 0;
    double longestCpuGapDownloading = 0; // while the window says it downloads
    qint64 longestWallGap = 0;
    double longestHeld = 0;
    double longestHeldDownloading = 0;
    qint64 peakMemory = residentBytes();
    int ticks = 0;

    explicit EventLoopWatch(std::function<bool()> downloading)
    {
        wall.start();
        QObject::connect(&timer, &QTimer::timeout, [this, downloading] {
            const double cpu = threadCpuMs();
            const double queued = threadQueuedMs();
            const double wallMs = double(wall.nsecsElapsed()) / 1e6;
            const double held = (wallMs - lastWallMs) - (queued - lastQueued);
            const bool busyDownloading = downloading();
            longestCpuGap = qMax(longestCpuGap, cpu - lastCpu);
            longestHeld = qMax(longestHeld, held);
            if (busyDownloading) {
                longestCpuGapDownloading = qMax(longestCpuGapDownloading, cpu - lastCpu);
                longestHeldDownloading = qMax(longestHeldDownloading, held);
            }
            lastCpu = cpu;
            lastQueued = queued;
            lastWallMs = wallMs;
            longestWallGap = qMax(longestWallGap, wall.elapsed() - lastWall);
            lastWall = wall.elapsed();
            peakMemory = qMax(peakMemory, residentBytes());
            ++ticks;
        });
        timer.start(5);
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
// The sanitizer keeps freed memory for a while.
constexpr bool memoryMeasurable = !sanitized;

const QString folderText = QStringLiteral(
    "The folder \"UpdateProgram\" is a link or not a folder; the update cannot be saved there");

} // namespace

// The update window: its result states, and a package download from a local
// HTTPS server through unpacking, verification and start to the quit.
class TstCheckUpdate : public QObject
{
    Q_OBJECT

    TestPki pki;
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<TrustTestAuthority> trust;
    std::unique_ptr<CHECKUPDATA> window;
    QByteArray package; // served for every request unless a test changes the handler
    int status = 200;
    int cutAfter = -1;
    int stallAfter = -1;
    bool quitCalled = false;

    QByteArray programBytes(char marker) const { return minimalWindowsProgram(marker); }

    void makeWindow(bool verifierAccepts = true, bool launcherStarts = true)
    {
        window = std::make_unique<CHECKUPDATA>();
        window->setSignatureVerifier(std::make_unique<FakeVerifier>(verifierAccepts));
        window->setInstallerLauncher(std::make_unique<FakeLauncher>(launcherStarts));
        window->setQuitAction([this] {
            quitCalled = true;
            events << QStringLiteral("quit");
            if (QFileInfo::exists(downloadFolder()))
                events << QStringLiteral("folder still there at quit");
        });
    }

    // Presses Update for the address and waits until the window has settled:
    // quit asked for, or the Update button back.
    void update(const QString& address, bool settle = true)
    {
        window->showUpdateAvailable(QStringLiteral("V1.15"), QStringLiteral("V1.2"), QString(), QString());
        window->setSoftwareUrl(address);
        QTest::mouseClick(window->ui->pushButton_Update, Qt::LeftButton);
        if (!settle)
            return;
        QVERIFY(QTest::qWaitFor(
            [this] { return quitCalled || window->ui->pushButton_Update->isVisibleTo(window.get()); },
            15000));
    }

    void expectFailure(const QString& text)
    {
        QVERIFY(!quitCalled);
        QCOMPARE(window->ui->label_Version->text(), QStringLiteral("Update failed"));
        QCOMPARE(window->ui->label_UpVersion->text(), text);
        QVERIFY(window->ui->pushButton_Update->isVisibleTo(window.get()));
        QVERIFY(window->ui->pushButton_Update->isEnabled());
        QVERIFY(!window->ui->progressBar->isVisibleTo(window.get()));
        QVERIFY(!window->ui->label_Progress->isVisibleTo(window.get()));
        QVERIFY(!QFileInfo(downloadFolder()).isDir());
    }

private slots:
    void initTestCase()
    {
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
    }
    void init()
    {
        events.clear();
        quitCalled = false;
        status = 200;
        cutAfter = -1;
        stallAfter = -1;
        SystemSettings::setLanguage(1);
        package = zipPackage({{QStringLiteral("b.exe"), programBytes('b')},
                              {QStringLiteral("a.exe"), programBytes('a')},
                              {QStringLiteral("sub/0.exe"), programBytes('0')},
                              {QStringLiteral("readme.txt"), "notes"}});
        trust = std::make_unique<TrustTestAuthority>(pki.certificate("ca"));
        server = std::make_unique<LocalHttpsServer>(pki.certificate("server"), pki.key("server"));
        server->handler = [this](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.status = status;
            r.body = package;
            r.cutAfter = cutAfter;
            r.stallAfter = stallAfter;
            return r;
        };
        QVERIFY(server->start());
        makeWindow();
    }
    void cleanup()
    {
        window.reset();
        server.reset();
        trust.reset();
        QDir(downloadFolder()).removeRecursively();
        QFile::remove(downloadFolder());
        SystemSettings::setLanguage(0);
    }

    // ---- the result states of the update check ----

    void resultStates_data()
    {
        QTest::addColumn<int>("state"); // 0 up to date, 1 failed, 2 available, 3 no updates in this build
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        const QString en = QStringLiteral("Current version：V1.15");
        const QString zh = QString::fromUtf8("当前版本：V1.15");
        QTest::newRow("up to date, English")
            << 0 << 1 << "Check for updates" << en << "Currently the latest version"
            << "Update" << false;
        QTest::newRow("up to date, Chinese")
            << 0 << 0 << QString::fromUtf8("检查更新") << zh << QString::fromUtf8("当前为最新版本")
            << QString::fromUtf8("更新") << false;
        QTest::newRow("failed, English")
            << 1 << 1 << "Check for updates" << en << "Connection failed, please try again or manually update"
            << "Update" << false;
        QTest::newRow("failed, Chinese")
            << 1 << 0 << QString::fromUtf8("检查更新") << zh
            << QString::fromUtf8("连接失败，请重试或者手动更新") << QString::fromUtf8("更新") << false;
        QTest::newRow("available, English") << 2 << 1 << "Check for updates" << en << "Updatable version:V1.2"
                                            << "Update" << true;
        QTest::newRow("available, Chinese")
            << 2 << 0 << QString::fromUtf8("检查更新") << zh << QString::fromUtf8("可更新版本:V1.2")
            << QString::fromUtf8("更新") << true;
        QTest::newRow("available, language 2 is English")
            << 2 << 2 << "Check for updates" << en << "Updatable version:V1.2"
            << "Update" << true;
        QTest::newRow("not set up, English")
            << 3 << 1 << "Check for updates" << en << "Updates are not set up in this build"
            << "Update" << false;
        QTest::newRow("not set up, Chinese")
            << 3 << 0 << QString::fromUtf8("检查更新") << zh << QString::fromUtf8("此版本未配置软件更新")
            << QString::fromUtf8("更新") << false;
        QTest::newRow("failed, language 2 is English")
            << 1 << 2 << "Check for updates" << en << "Connection failed, please try again or manually update"
            << "Update" << false;
    }
    void resultStates()
    {
        QFETCH(int, state);
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, version);
        QFETCH(QString, second);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        SystemSettings::setLanguage(language);
        const QString current = QStringLiteral("V1.15");
        // Every state replaces whatever the window showed before.
        for (int previous : {0, 1, 2, 3}) {
            for (int s : {previous, state}) {
                if (s == 0)
                    window->showUpToDate(current);
                else if (s == 1)
                    window->showUpdateFailed(current);
                else if (s == 3)
                    window->showUpdatesNotSetUp(current);
                else
                    window->showUpdateAvailable(current, QStringLiteral("V1.2"), QStringLiteral("说明"),
                                                QStringLiteral("notes"));
            }
            QCOMPARE(window->windowTitle(), title);
            QCOMPARE(window->ui->label_Head1->text(),
                     language == 0 ? QString::fromUtf8("软件更新") : QStringLiteral("Software update"));
            QCOMPARE(window->ui->label_Head2->text(), language == 0
                                                          ? QString::fromUtf8("设备固件更新")
                                                          : QStringLiteral("Device firmware update"));
            QCOMPARE(window->ui->label_Version->text(), version);
            QCOMPARE(window->ui->label_UpVersion->text(), second);
            QCOMPARE(window->ui->pushButton_Update->text(), button);
            QCOMPARE(window->ui->pushButton_Update->isEnabled(), enabled);
            QCOMPARE(window->ui->pushButton_Update->styleSheet().contains(QLatin1String("rgb(61,61,61)")),
                     !enabled);
            QVERIFY(!window->isVisible()); // the states do not show the window
        }
    }

    void formLooksAsDrawn()
    {
        QCOMPARE(window->size(), QSize(460, 200));
        QCOMPARE(window->minimumSize(), QSize(460, 200));
        QCOMPARE(window->maximumSize(), QSize(460, 200));
        QCOMPARE(window->objectName(), QStringLiteral("CHECKUPDATA"));
        QVERIFY(!window->ui->progressBar->isVisibleTo(window.get()));
        QVERIFY(!window->ui->label_Progress->isVisibleTo(window.get()));
        QVERIFY(!window->ui->progressBar->isTextVisible());
        QCOMPARE(window->ui->pushButton_Update->geometry(), QRect(28, 140, 131, 40));
        QCOMPARE(window->ui->progressBar->geometry(), QRect(30, 140, 401, 16));
        QVERIFY(window->ui->label_Head2->geometry().top() >= 200); // the firmware section is out of sight
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    // The firmware section's slots exist under their names and do nothing: no
    // request, no folder, no change of what the window shows.
    void firmwareSlotsDoNothing()
    {
        const QMetaObject* meta = window->metaObject();
        for (const char* slot :
             {"slotUpdateNowFirmware(QString)", "onDownloadFirmwareProgress(qint64,qint64)",
              "onReplyFinishedFirmware(int)", "on_pushButton_Handmovement_clicked()",
              "on_pushButton_FirmwareUpdate_clicked()"}) {
            QByteArray wide = QMetaObject::normalizedSignature(slot);
            wide.replace("qint64", "qlonglong");
            QVERIFY2(meta->indexOfSlot(QMetaObject::normalizedSignature(slot)) >= 0 ||
                         meta->indexOfSlot(wide) >= 0,
                     slot);
        }

        window->showUpdateAvailable(QStringLiteral("V1.15"), QStringLiteral("V1.2"), QString(), QString());
        window->setSoftwareUrl(server->url(QStringLiteral("/pkg.zip")));
        const QString version = window->ui->label_Version->text();
        const QString second = window->ui->label_UpVersion->text();
        QTest::mouseClick(window->ui->pushButton_FirmwareUpdate, Qt::LeftButton);
        QTest::mouseClick(window->ui->pushButton_Handmovement, Qt::LeftButton);
        window->slotUpdateNowFirmware(server->url(QStringLiteral("/firmware.bin")));
        window->onReplyFinishedFirmware(200);
        QTest::qWait(100);
        QCOMPARE(server->connections, 0);
        QVERIFY(!QFileInfo::exists(downloadFolder()));
        QVERIFY(!quitCalled);
        QCOMPARE(window->ui->label_Version->text(), version);
        QCOMPARE(window->ui->label_UpVersion->text(), second);
        QVERIFY(window->ui->pushButton_Update->isEnabled());

        // The progress slot would only fill the section's bar, which stays hidden.
        window->onDownloadFirmwareProgress(30, 120);
        QCOMPARE(window->ui->progressBar_Firmware->maximum(), 120);
        QCOMPARE(window->ui->progressBar_Firmware->value(), 30);
        QVERIFY(!window->ui->progressBar_Firmware->isVisibleTo(window.get()));
    }

    // Every show puts the window over the middle of its parent.
    void showsCentredOnItsParent()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 710, 430);
        parent.show();
        CHECKUPDATA child(&parent);
        child.setWindowFlags(child.windowFlags() | Qt::Dialog);
        for (const QPoint& at : {QPoint(100, 100), QPoint(400, 250)}) {
            parent.move(at);
            child.show();
            QTRY_COMPARE(child.geometry().center(), parent.geometry().center());
            child.hide();
        }
    }

    // ---- download and installation ----

    // Everything goes well: the first installer by name is verified, started,
    // the folder removed and only then the program quits.
    void installsTheFirstInstallerThenQuits_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("English") << 1 << "Downloading"
                                 << "Do not close the software";
        QTest::newRow("Chinese") << 0 << QString::fromUtf8("更新中") << QString::fromUtf8("请勿关闭软件");
    }
    void installsTheFirstInstallerThenQuits()
    {
        QFETCH(int, language);
        QFETCH(QString, first);
        QFETCH(QString, second);
        SystemSettings::setLanguage(language);
        stallAfter = 100;
        update(server->url(QStringLiteral("/dl/pkg%20v2.zip")), false);
        // The transfer is held: the window shows the download.
        QVERIFY(!quitCalled);
        QCOMPARE(window->ui->label_Version->text(), first);
        QCOMPARE(window->ui->label_UpVersion->text(), second);
        QVERIFY(!window->ui->pushButton_Update->isVisibleTo(window.get()));
        // The network reports progress at most every 100 ms: a trickle shows it.
        QVERIFY(QTest::qWaitFor(
            [this] {
                server->sendHeld(10);
                QTest::qWait(50);
                return window->ui->label_Progress->isVisibleTo(window.get());
            },
            10000));
        QVERIFY(window->ui->progressBar->isVisibleTo(window.get()));
        QVERIFY2(window->ui->label_Progress->text().endsWith(QStringLiteral("/") +
                                                             CHECKUPDATA::formatSize(package.size())),
                 qPrintable(window->ui->label_Progress->text()));
        QVERIFY(QFile::exists(freshFolder() + QStringLiteral("/pkg v2.zip")));
        QCOMPARE(server->requests.value(0).path, QByteArray("/dl/pkg%20v2.zip"));
        QVERIFY(events.isEmpty());

        QVERIFY(QTest::qWaitFor([this] { return !server->held.isEmpty(); }, 10000));
        server->releaseHeld();
        QVERIFY(QTest::qWaitFor([this] { return quitCalled; }, 10000));
        const QString installer = downloadFolder() + QStringLiteral("/a.exe");
        QCOMPARE(events, (QStringList{QStringLiteral("verify ") + installer,
                                      QStringLiteral("start ") + installer, QStringLiteral("quit")}));
        QVERIFY(!QFileInfo::exists(downloadFolder()));
    }

    // Any failure: a text in the window, the folder gone, Update usable again,
    // and the program goes on.
    void failureKeepsTheProgramRunning_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<int>("serverStatus");
        QTest::addColumn<int>("cut"); // 1: the connection drops half-way
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expectedEvents");

        const QString a = QStringLiteral("/UpdateProgram/a.exe");
        const QByteArray good = zipPackage({{QStringLiteral("a.exe"), minimalWindowsProgram('a')}});
        const QString download = QStringLiteral("Download failed, please try again or manually update");
        QTest::newRow("signature rejected")
            << "/p.zip" << good << 200 << -1 << false << true << "The installer's signature is not trusted"
            << QStringList{QStringLiteral("verify ") + a};
        QTest::newRow("installer only in a sub-folder")
            << "/p.zip" << zipPackage({{QStringLiteral("setup/a.exe"), "x"}}) << 200 << -1 << true << true
            << "The update package holds no installer" << QStringList();
        QTest::newRow("no installer")
            << "/p.zip" << zipPackage({{QStringLiteral("readme.txt"), "x"}}) << 200 << -1 << true << true
            << "The update package holds no installer" << QStringList();
        QTest::newRow("not a zip") << "/p.zip" << QByteArray("<html>maintenance</html>") << 200 << -1 << true
                                   << true << "The update package cannot be unpacked" << QStringList();
        QTest::newRow("entry escaping the folder")
            << "/p.zip"
            << zipPackage({{QStringLiteral("a.exe"), "x"}, {QStringLiteral("x/../../evil.exe"), "x"}}) << 200
            << -1 << true << true << "The update package cannot be unpacked" << QStringList();
        QTest::newRow("404") << "/p.zip" << good << 404 << -1 << true << true << download << QStringList();
        QTest::newRow("302") << "/p.zip" << good << 302 << -1 << true << true << download << QStringList();
        QTest::newRow("transfer broken off")
            << "/p.zip" << good << 200 << 1 << true << true << download << QStringList();
        QTest::newRow("plain http") << "http://127.0.0.1:9/p.zip" << good << 200 << -1 << true << true
                                    << "The update address is not secure (HTTPS only)" << QStringList();
        QTest::newRow("no address") << "" << good << 200 << -1 << true << true
                                    << "The update address is not secure (HTTPS only)" << QStringList();
        QTest::newRow("installer does not start")
            << "/p.zip" << good << 200 << -1 << true << false << "The installer could not be started"
            << QStringList{QStringLiteral("verify ") + a, QStringLiteral("start ") + a};
    }
    void failureKeepsTheProgramRunning()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, served);
        QFETCH(int, serverStatus);
        QFETCH(int, cut);
        QFETCH(bool, accept);
        QFETCH(bool, starts);
        QFETCH(QString, text);
        QFETCH(QStringList, expectedEvents);
        package = served;
        status = serverStatus;
        cutAfter = cut < 0 ? -1 : package.size() / 2; // the end of the package never arrives
        makeWindow(accept, starts);
        for (QString& e : expectedEvents)
            e.replace(QStringLiteral("/UpdateProgram"), downloadFolder());

        update(address.startsWith(QLatin1Char('/')) ? server->url(address) : address);
        expectFailure(text);
        QCOMPARE(events, expectedEvents);
        if (!address.startsWith(QLatin1Char('/')))
            QCOMPARE(server->connections, 0);
    }

    // Where the package cannot be stored, nothing is fetched.
    void unwritablePackageFileIsReported()
    {
        QFile blocker(downloadFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        blocker.close();
        update(server->url(QStringLiteral("/p.zip")));
        QVERIFY(!quitCalled);
        QCOMPARE(window->ui->label_UpVersion->text(), folderText);
        QVERIFY(window->ui->pushButton_Update->isVisibleTo(window.get()));
        QVERIFY(window->ui->pushButton_Update->isEnabled());
        QCOMPARE(server->connections, 0);
    }

    void failureTextsFollowTheLanguage()
    {
        SystemSettings::setLanguage(0);
        status = 404;
        update(server->url(QStringLiteral("/p.zip")));
        QCOMPARE(window->ui->label_Version->text(), QString::fromUtf8("更新失败"));
        QCOMPARE(window->ui->label_UpVersion->text(), QString::fromUtf8("下载失败，请重试或者手动更新"));
        QCOMPARE(window->ui->pushButton_Update->text(), QString::fromUtf8("更新"));
    }

    // After a failure the same button tries again.
    void updateCanBeRetried()
    {
        status = 404;
        update(server->url(QStringLiteral("/p.zip")));
        expectFailure(QStringLiteral("Download failed, please try again or manually update"));
        status = 200;
        QTest::mouseClick(window->ui->pushButton_Update, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return quitCalled; }, 10000));
        QCOMPARE(server->requests.size(), 2);
        QVERIFY(events.contains(QStringLiteral("start ") + downloadFolder() + QStringLiteral("/a.exe")));
    }

    // With the system's verifier: a package signed now with the test
    // authority's signer is started; one signed by another signer is not; and a
    // build with no signer configured starts nothing.
    void realSignatureCheck_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("started");
        QTest::newRow("trusted signer") << "signer" << true << true;
        QTest::newRow("other signer") << "other-signer" << true << false;
        QTest::newRow("no signer configured") << "signer" << false << false;
    }
    void realSignatureCheck()
    {
        QFETCH(QString, signer);
        QFETCH(bool, configured);
        QFETCH(bool, started);
        const QString plain = QDir::current().filePath(QStringLiteral("plain.exe"));
        const QString signedFile = QDir::current().filePath(QStringLiteral("signed.exe"));
        {
            QFile f(plain);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(minimalWindowsProgram('s'));
        }
        if (!pki.sign(signer, plain, signedFile))
            QSKIP(qPrintable(pki.error));
        QFile f(signedFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        package = zipPackage({{QStringLiteral("Setup.exe"), f.readAll()}});

        const QString savedSigner = UpdateSettings::signerIdentity;
        auto restore = qScopeGuard([savedSigner] { UpdateSettings::signerIdentity = savedSigner; });
        const QString identity = AuthenticodeVerifier::identityOfCertificate(pki.pem("signer"));
        UpdateSettings::signerIdentity = QString();
        window = std::make_unique<CHECKUPDATA>();
        if (configured)
            window->setSignatureVerifier(std::make_unique<AuthenticodeVerifier>(identity, pki.caPem()));
        window->setInstallerLauncher(std::make_unique<FakeLauncher>(true));
        window->setQuitAction([this] { quitCalled = true; });

        update(server->url(QStringLiteral("/p.zip")));
        QCOMPARE(quitCalled, started);
        QCOMPARE(events.filter(QStringLiteral("start ")).size(), started ? 1 : 0);
        if (!started)
            expectFailure(QStringLiteral("The installer's signature is not trusted"));
        QVERIFY(!QFileInfo::exists(downloadFolder()));
    }

    // What an earlier run left in "UpdateProgram" is neither used nor removed:
    // the download goes into a fresh folder of its own.
    void leftoverFilesAreLeftAlone()
    {
        QVERIFY(QDir().mkpath(downloadFolder() + QStringLiteral("/old/inner")));
        for (const char* name : {"/stale.exe", "/old/inner/keep.txt"}) {
            QFile f(downloadFolder() + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        stallAfter = 10;
        update(server->url(QStringLiteral("/p.zip")), false);
        QVERIFY(!freshFolder().isEmpty());
        QVERIFY(QFile::exists(freshFolder() + QStringLiteral("/p.zip")));
        QVERIFY(QTest::qWaitFor([this] { return !server->held.isEmpty(); }, 10000));
        server->releaseHeld();
        QVERIFY(QTest::qWaitFor([this] { return quitCalled; }, 10000));
        QCOMPARE(events.first(), QStringLiteral("verify ") + downloadFolder() + QStringLiteral("/a.exe"));
        QVERIFY(QFile::exists(downloadFolder() + QStringLiteral("/stale.exe")));
        QVERIFY(QFile::exists(downloadFolder() + QStringLiteral("/old/inner/keep.txt")));
        QVERIFY(freshFolder().isEmpty());
    }

    // "UpdateProgram" a link (to a folder with files and sub-folders, to a
    // file, to nothing) or a file: never entered, nothing fetched, the folder
    // outside untouched, and the window says why.
    void linkedDownloadFolderIsNeverEntered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "folder";
        QTest::newRow("link to a file") << "file";
        QTest::newRow("dangling link") << "dangling";
    }
    void linkedDownloadFolderIsNeverEntered()
    {
        QFETCH(QString, kind);
        const QString outside = QDir::current().filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/sub/deeper")));
        for (const char* name : {"/precious.txt", "/sub/deeper/also.exe"}) {
            QFile f(outside + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        auto removeOutside = qScopeGuard([outside] { QDir(outside).removeRecursively(); });
        const QString target = kind == QLatin1String("folder") ? outside
                               : kind == QLatin1String("file") ? outside + QStringLiteral("/precious.txt")
                                                               : outside + QStringLiteral("/none");
        QVERIFY(QFile::link(target, downloadFolder()));

        update(server->url(QStringLiteral("/p.zip")));
        QVERIFY(!quitCalled);
        QCOMPARE(window->ui->label_Version->text(), QStringLiteral("Update failed"));
        QCOMPARE(window->ui->label_UpVersion->text(), folderText);
        QVERIFY(window->ui->pushButton_Update->isEnabled());
        QCOMPARE(server->connections, 0);
        QVERIFY(QFileInfo(downloadFolder()).isSymLink());
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"precious.txt", "sub"}));
        QVERIFY(QFile::exists(outside + QStringLiteral("/sub/deeper/also.exe")));
        QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/none")));
    }

    // Links inside: one left in "UpdateProgram", one put into the fresh
    // folder while the download runs. The update fails and cleans up; the
    // folder outside stays whole.
    void linksInsideTheDownloadFolderAreNotFollowed()
    {
        const QString outside = QDir::current().filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/sub")));
        {
            QFile f(outside + QStringLiteral("/sub/precious.exe"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto removeOutside = qScopeGuard([outside] { QDir(outside).removeRecursively(); });
        QVERIFY(QDir().mkpath(downloadFolder()));
        QVERIFY(QFile::link(outside, downloadFolder() + QStringLiteral("/old")));

        makeWindow(false); // the signature is refused: the failure path cleans up
        stallAfter = 10;
        update(server->url(QStringLiteral("/p.zip")), false);
        const QString fresh = freshFolder();
        QVERIFY(!fresh.isEmpty());
        QVERIFY(QFile::link(outside, fresh + QStringLiteral("/planted")));
        QVERIFY(QFile::link(outside + QStringLiteral("/sub/precious.exe"), fresh + QStringLiteral("/c.exe")));
        QVERIFY(QTest::qWaitFor([this] { return !server->held.isEmpty(); }, 10000));
        server->releaseHeld();
        QVERIFY(QTest::qWaitFor([this] { return window->ui->pushButton_Update->isVisibleTo(window.get()); },
                                10000));
        QCOMPARE(window->ui->label_UpVersion->text(),
                 QStringLiteral("The installer's signature is not trusted"));
        QVERIFY(!QFileInfo::exists(fresh));
        QVERIFY(QFileInfo(downloadFolder() + QStringLiteral("/old")).isSymLink());
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
        QVERIFY(QFile::exists(outside + QStringLiteral("/sub/precious.exe")));
    }

    // A package that unpacks slowly does not hold the window: it is unpacked
    // on a worker thread while the window shows the progress.
    void unpackingRunsBesideTheWindow()
    {
        QByteArray big(40 << 20, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (int i = 0; i < big.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            big[i] = char(x);
        }
        package = zipPackage(
            {{QStringLiteral("a.exe"), minimalWindowsProgram('a')}, {QStringLiteral("data.bin"), big}});
        big.clear();
        update(server->url(QStringLiteral("/p.zip")), false);
        bool sawUnpacking = false;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (window->ui->label_Version->text() == QStringLiteral("Unpacking") &&
                    window->ui->progressBar->isVisibleTo(window.get()))
                    sawUnpacking = true;
                return quitCalled;
            },
            30000));
        QVERIFY(sawUnpacking);
        QCOMPARE(events.last(), QStringLiteral("quit"));
    }

    // Closing the window hides it; the download goes on to the end.
    void closingDuringTheDownloadHidesTheWindow()
    {
        stallAfter = 10;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        update(server->url(QStringLiteral("/p.zip")), false);
        QVERIFY(!window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(QTest::qWaitFor([this] { return !server->held.isEmpty(); }, 10000));
        server->releaseHeld();
        QVERIFY(QTest::qWaitFor([this] { return quitCalled; }, 10000));
    }

    // A large package streams to its file beside the window: the window's
    // thread is never held for long, memory stays near its idle size, and the
    // progress shows on the way, not only at the end. The body is made up as
    // the connection takes it, as fast as it goes.
    void largeDownloadLeavesTheWindowAnswering()
    {
        const qint64 size = qint64(300) << 20;
        LocalHttpsServerThread remote(pki.certificate("server"), pki.key("server"));
        remote.setHandler([size](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.generated = size;
            return r;
        });
        QVERIFY(remote.start());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(50);
        const qint64 idle = residentBytes();
        EventLoopWatch watch(
            [this] { return window->ui->label_Version->text() == QStringLiteral("Downloading"); });
        QSet<QString> progressShown;
        qint64 largestFile = 0;
        QElapsedTimer took;
        took.start();
        update(remote.url(QStringLiteral("/big.zip")), false);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (window->ui->label_Progress->isVisibleTo(window.get()) &&
                    window->ui->label_Version->text() == QStringLiteral("Downloading"))
                    progressShown.insert(window->ui->label_Progress->text());
                const QString fresh = freshFolder();
                if (!fresh.isEmpty())
                    largestFile = qMax(largestFile, QFileInfo(fresh + QStringLiteral("/big.zip")).size());
                return window->ui->pushButton_Update->isVisibleTo(window.get());
            },
            240000));
        // Made-up bytes are no zip: all of them arrived and the unpacking refused them.
        expectFailure(QStringLiteral("The update package cannot be unpacked"));
        const QString seen =
            QStringLiteral("longest held %7 ms, %8 ms while downloading; busy %1 ms, %6 ms while "
                           "downloading (wall %2 ms); %3 ticks in %9 ms, memory +%4 MB, %5 progress texts, "
                           "file seen at %10 MB")
                .arg(watch.longestCpuGap)
                .arg(watch.longestWallGap)
                .arg(watch.ticks)
                .arg((watch.peakMemory - idle) >> 20)
                .arg(progressShown.size())
                .arg(watch.longestCpuGapDownloading)
                .arg(watch.longestHeld)
                .arg(watch.longestHeldDownloading)
                .arg(took.elapsed())
                .arg(largestFile >> 20);
        qInfo().noquote() << seen;
        // From the press of Update through unpacking and removing the refused
        // package, the window's thread never works for more than 100 ms at a
        // stretch (the sanitizer slows everything down several times). Held
        // also counts waits for locks of the network's and the allocator's
        // threads, which a loaded machine may put aside while they hold one:
        // under a full parallel test run (load 20-30 on 8 cores) that reached
        // 180 ms while the work stayed under 45 ms, hence the headroom. A
        // window that writes the package itself on a disk that lags behind is
        // held for seconds (slowDiskLeavesTheWindowAnswering, at any load).
        const double busyBound = sanitized ? 500 : 100;
        const double heldBound = sanitized ? 1000 : 250;
        QVERIFY2(watch.longestCpuGapDownloading < busyBound, qPrintable(seen));
        QVERIFY2(watch.longestCpuGap < busyBound, qPrintable(seen));
        QVERIFY2(watch.longestHeldDownloading < heldBound, qPrintable(seen));
        QVERIFY2(watch.longestHeld < heldBound, qPrintable(seen));
        QVERIFY2(progressShown.size() >= 3, qPrintable(seen));
        QVERIFY2(largestFile > (qint64(100) << 20), qPrintable(seen)); // it did go to disk
        if (memoryMeasurable)
            QVERIFY2(watch.peakMemory - idle < (qint64(40) << 20), qPrintable(seen));
    }

    // A disk that takes its time over every write holds the thread that
    // writes, never the window's; the package still lands whole.
    void slowDiskLeavesTheWindowAnswering()
    {
        const qint64 size = qint64(8) << 20;
        const int delayMs = 600;
        LocalHttpsServerThread remote(pki.certificate("server"), pki.key("server"));
        remote.setHandler([size](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.generated = size;
            return r;
        });
        QVERIFY(remote.start());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        slowWrittenBytes = 0;
        slowWriteMs = delayMs;
        const auto fastAgain = qScopeGuard([] { slowWriteMs = 0; });
        EventLoopWatch watch(
            [this] { return window->ui->label_Version->text() == QStringLiteral("Downloading"); });
        update(remote.url(QStringLiteral("/slow.zip")), false);
        QVERIFY(QTest::qWaitFor([&] { return window->ui->pushButton_Update->isVisibleTo(window.get()); },
                                120000));
        slowWriteMs = 0;
        expectFailure(QStringLiteral("The update package cannot be unpacked"));
        const QString seen = QStringLiteral("longest held %1 ms while downloading, %2 bytes written slowly")
                                 .arg(watch.longestHeldDownloading)
                                 .arg(slowWrittenBytes.load());
        qInfo().noquote() << seen;
        QCOMPARE(slowWrittenBytes.load(), size);
        // Held for a write, the window would stop for delayMs at least; the
        // bound leaves room for a loaded machine, as above.
        QVERIFY2(watch.longestHeldDownloading < (sanitized ? 450 : 250), qPrintable(seen));
    }

    // A package beyond the cap, or one that does not end in time, is stopped;
    // nothing of it is left and the window says why.
    void downloadPastItsBoundsStops_data()
    {
        QTest::addColumn<qint64>("generated"); // -1: no end
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("text");
        const QString tooLarge =
            QStringLiteral("The update package is larger than allowed; the download was stopped");
        // Sent without end as fast as it goes.
        QTest::newRow("endless body") << qint64(-1) << 0 << 600000 << tooLarge;
        // Sent slowly: only the announced length can stop it within the wait.
        QTest::newRow("announced too large") << qint64(64) << 50 << 600000 << tooLarge;
        // A piece now and then keeps the idle time-out away, not the deadline.
        QTest::newRow("never done") << qint64(2) << 50 << 800
                                    << QStringLiteral("The download took too long and was stopped");
    }
    void downloadPastItsBoundsStops()
    {
        QFETCH(qint64, generated);
        QFETCH(int, paceMs);
        QFETCH(int, deadlineMs);
        QFETCH(QString, text);
        const qint64 savedCap = UpdateSettings::maxPackageBytes;
        const int savedDeadline = UpdateSettings::downloadDeadlineMs;
        const auto restore = qScopeGuard([&] {
            UpdateSettings::maxPackageBytes = savedCap;
            UpdateSettings::downloadDeadlineMs = savedDeadline;
        });
        UpdateSettings::maxPackageBytes = qint64(4) << 20;
        UpdateSettings::downloadDeadlineMs = deadlineMs;
        LocalHttpsServerThread remote(pki.certificate("server"), pki.key("server"));
        remote.setHandler([generated, paceMs](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.generated = generated < 0 ? -1 : generated << 20;
            r.endless = generated < 0;
            r.paceMs = paceMs;
            if (paceMs > 0)
                r.pieceBytes = 1024;
            return r;
        });
        QVERIFY(remote.start());
        update(remote.url(QStringLiteral("/p.zip")));
        expectFailure(text);
        QVERIFY(!QFileInfo::exists(downloadFolder()));
        QVERIFY(events.isEmpty()); // nothing verified, nothing started
    }

    // The bar counts in int; bigger packages and unknown totals still show.
    void progressBeyondTheIntRange_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("small") << qint64(512) << qint64(1024) << "1.00 KB";
        QTest::newRow("3 of 5 GiB") << 3 * gib << 5 * gib << "5.00 GB";
        QTest::newRow("all of 8 GiB") << 8 * gib << 8 * gib << "8.00 GB";
        QTest::newRow("just past 2 GiB") << 2 * gib << 2 * gib + 1 << "2.00 GB";
        QTest::newRow("unknown total") << qint64(5000) << qint64(-1) << "0.00 ";
    }
    void progressBeyondTheIntRange()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        stallAfter = 0;
        window->setSoftwareUrl(server->url(QStringLiteral("/p.zip")));
        window->slotUpdateNow(server->url(QStringLiteral("/p.zip")));
        window->onDownloadProgress(received, total);
        QProgressBar* bar = window->ui->progressBar;
        QVERIFY(bar->isVisibleTo(window.get()));
        if (total < 0) {
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 0); // busy
        } else {
            QVERIFY(bar->maximum() > 0);
            QCOMPARE(bar->minimum(), 0);
            const double shown = double(bar->value()) / bar->maximum();
            QVERIFY2(qAbs(shown - double(received) / total) < 1e-6, qPrintable(QString::number(shown)));
        }
        QVERIFY2(window->ui->label_Progress->text().endsWith(
                     QStringLiteral(" - ") + CHECKUPDATA::formatSize(received) + QLatin1Char('/') + text),
                 qPrintable(window->ui->label_Progress->text()));
    }
};

QTEST_MAIN(TstCheckUpdate)
#include "tst_checkupdate.moc"
