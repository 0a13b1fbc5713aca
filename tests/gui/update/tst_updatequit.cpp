#include "core/update/InstallerLauncher.h"
#include "core/update/SignatureVerifier.h"
#include "gui/settings/SystemSetting.h"
#include "gui/update/CHECKUPDATA.h"
#include "gui/update/Ui_CHECKUPDATA.h"

#include "support/DeviceWindowFixture.h"
#include "support/LocalHttpsServer.h"
#include "support/QuitLoop.h"
#include "support/UpdatePackages.h"
#include "support/UpdateTestKit.h"

#include <QDirIterator>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

class AcceptingVerifier : public SignatureVerifier
{
public:
    bool verify(const QString&, QString*) override { return true; }
};

// Records the start, and what the device had been told by then.
class RecordingLauncher : public InstallerLauncher
{
public:
    explicit RecordingLauncher(QStringList* events) : events(events) {}
    bool startDetached(const QString& program, const QStringList&) override
    {
        *events << QStringLiteral("start ") + QFileInfo(program).fileName();
        *events << QStringLiteral("quit commands %1").arg(kvemu::EmulatedDevice::instance().quitCommands());
        return true;
    }
    QStringList* events;
};

} // namespace

// An installed update ends the program by its normal quit: the installer is
// started first, then the shutdown steps run and a connected device hears the
// quit command last.
class TstUpdateQuit : public QObject
{
    Q_OBJECT

    TestPki pki;
    DeviceWindowFixture f;

private slots:
    void initTestCase()
    {
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
    }
    void cleanup() { f.stop(); }

    void installedUpdateQuitsThroughTheShutdownSteps()
    {
        TrustTestAuthority trust(pki.certificate("ca"));
        LocalHttpsServer server(pki.certificate("server"), pki.key("server"));
        server.handler = [](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = zipPackage({{QStringLiteral("setup.exe"), minimalWindowsProgram('s')}});
            return r;
        };
        QVERIFY(server.start());
        f.start(1);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();

        QVERIFY(settingsWindow && settingsWindow->m_checkUpdate);
        CHECKUPDATA* update = settingsWindow->m_checkUpdate;
        QStringList events;
        update->setSignatureVerifier(std::make_unique<AcceptingVerifier>());
        update->setInstallerLauncher(std::make_unique<RecordingLauncher>(&events));
        // the window's own quit action stays: the application's quit

        QObject::connect(qApp, &QCoreApplication::aboutToQuit, f.w.get(), &MainWindow::onAboutToQuit);
        auto unhook = qScopeGuard([this] {
            QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, f.w.get(), &MainWindow::onAboutToQuit);
            QDir(QDir::current().filePath(QStringLiteral("UpdateProgram"))).removeRecursively();
        });

        update->showUpdateAvailable(QStringLiteral("V1.15"), QStringLiteral("V1.2"), QString(), QString());
        update->setSoftwareUrl(server.url(QStringLiteral("/dl/pkg.zip")));
        update->show();
        QVERIFY(runUntilQuit([update] { QTest::mouseClick(update->ui->pushButton_Update, Qt::LeftButton); }));

        QCOMPARE(events, (QStringList{QStringLiteral("start setup.exe"), QStringLiteral("quit commands 0")}));
        QVERIFY(emulatorSettled());
        const QString frames = DeviceWindowFixture::commands();
        QVERIFY2(frames.endsWith(QStringLiteral("1111:1")), qPrintable(frames));
        QCOMPARE(f.emu().quitCommands(), 1);
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("UpdateProgram"))));
    }

    // Quitting while a package comes in takes its part of "UpdateProgram"
    // with it, at the quit and not only when the window goes; what an earlier
    // run left there stays.
    void quitDuringTheDownloadLeavesNoFolder_data()
    {
        QTest::addColumn<bool>("leftovers");
        QTest::newRow("no UpdateProgram before") << false;
        QTest::newRow("an earlier run's UpdateProgram") << true;
    }
    void quitDuringTheDownloadLeavesNoFolder()
    {
        QFETCH(bool, leftovers);
        const QString parent = QDir::current().filePath(QStringLiteral("UpdateProgram"));
        const auto clear = qScopeGuard([parent] { QDir(parent).removeRecursively(); });
        TrustTestAuthority trust(pki.certificate("ca"));
        LocalHttpsServer server(pki.certificate("server"), pki.key("server"));
        const QByteArray package(4 << 20, 'p');
        server.handler = [&package](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = package;
            r.stallAfter = 1 << 20; // then held open: the download never ends by itself
            return r;
        };
        QVERIFY(server.start());
        f.start(1);
        QStringList before;
        if (leftovers) {
            QVERIFY(QDir().mkpath(parent + QStringLiteral("/old")));
            QFile stale(parent + QStringLiteral("/old/stale.zip"));
            QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("stale") == 5);
            before = tree(parent);
        }
        QVERIFY(settingsWindow && settingsWindow->m_checkUpdate);
        CHECKUPDATA* update = settingsWindow->m_checkUpdate;
        update->showUpdateAvailable(QStringLiteral("V1.15"), QStringLiteral("V1.2"), QString(), QString());
        update->setSoftwareUrl(server.url(QStringLiteral("/dl/pkg.zip")));
        update->show();

        // Quit as the tray's Exit does, once part of the package is on disk.
        qint64 onDisk = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QStringList files = tree(parent).filter(QStringLiteral("pkg.zip"));
            if (files.size() == 1)
                onDisk = QFileInfo(parent + QLatin1Char('/') + files.first()).size();
            if (onDisk > 0)
                QCoreApplication::quit();
        });
        QVERIFY(runUntilQuit([&] {
            QTest::mouseClick(update->ui->pushButton_Update, Qt::LeftButton);
            poll.start(5);
        }));
        poll.stop();
        QVERIFY(onDisk > 0);
        QCOMPARE(tree(parent), before);
        QCOMPARE(QFileInfo::exists(parent), leftovers);

        f.stop(); // the window goes, as at the end of the program
        QCOMPARE(tree(parent), before);
        QCOMPARE(QFileInfo::exists(parent), leftovers);
    }

private:
    // Every entry under dir, relative to it; none when it is missing.
    static QStringList tree(const QString& dir)
    {
        QStringList found;
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir).relativeFilePath(it.next());
        found.sort();
        return found;
    }
};

QTEST_MAIN(TstUpdateQuit)
#include "tst_updatequit.moc"
