/*
 * Starts a full main window with no device attached against a local HTTPS server, and checks that
 * the start-up update check finds a newer version on its own. The server is signed by a throwaway
 * authority that is trusted for the test. UpdateSettings::serverAddress is pointed at the server
 * and put back afterwards. The update window must appear within ten seconds, naming V1.2 with an
 * enabled Update button, after exactly one request, while the settings window stays hidden.
 */
#include "support/LocalHttpsServer.h"
#include "support/MainWindowFixture.h"
#include "support/UpdateTestKit.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/DeviceState.h"
#include "core/update/UpdateSettings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/update/CHECKUPDATA.h"
#include "gui/update/Ui_CHECKUPDATA.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace kvemu;

// The main window's start asks the configured server once; an update it
// finds shows at once, without anyone pressing a button.
class TstUpdateAtStart : public QObject
{
    Q_OBJECT

    TestPki pki;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        // If the throwaway certificates cannot be made, the case is skipped with the reason pki
        // gives instead of failing.
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
        DeviceState::resetAll();
        // Resetting the emulated device leaves nothing attached, so the start-up runs without a
        // device.
        EmulatedDevice::instance().reset(); // no device
    }

    void updateFoundAtStartShowsItself()
    {
        TrustTestAuthority trust(pki.certificate("ca"));
        LocalHttpsServer server(pki.certificate("server"), pki.key("server"));
        // Every request, whatever its path, gets the same manifest naming V1.2, so a second
        // request of any kind would show in requests.
        server.handler = [](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = "{\"Orvessa_Series\":{\"LatestVerison\":\"V1.2\",\"Url\":\"https://dl.example/p.zip\"}}";
            return r;
        };
        QVERIFY(server.start());
        const QString savedServer = UpdateSettings::serverAddress;
        auto restore = qScopeGuard([savedServer] { UpdateSettings::serverAddress = savedServer; });
        UpdateSettings::serverAddress = server.origin();

        // Language 1 is the one whose English texts the comparisons below expect.
        writeSettingsWithLanguage(1);
        auto w = std::make_unique<MainWindow>();
        // Scope guards unwind in reverse order, so this one runs before the address is restored:
        // the window is destroyed first, then the connect thread is stopped and both threads are
        // joined.
        auto stop = qScopeGuard([&w] {
            w.reset();
            connectThread->setRunning(false);
            connectThread->wait();
            hidReceiver->wait();
        });
        w->show();
        QVERIFY(settingsWindow && settingsWindow->m_checkUpdate);
        CHECKUPDATA* update = settingsWindow->m_checkUpdate;
        // The check runs asynchronously after show, so this polls for up to ten seconds; no button
        // is ever pressed.
        QTRY_VERIFY_WITH_TIMEOUT(update->isVisible(), 10000);
        QCOMPARE(update->ui->label_UpVersion->text(), QStringLiteral("Updatable version:V1.2"));
        QVERIFY(update->ui->pushButton_Update->isEnabled());
        // Exactly one request proves the start asks the server once.
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(!settingsWindow->isVisible());
    }
};

QTEST_MAIN(TstUpdateAtStart)
#include "tst_updateatstart.moc"
