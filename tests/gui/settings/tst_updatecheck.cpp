/*
 * Drives the settings window's update check against a local HTTPS server whose answer each test
 * shapes through the status, body and silent fields, which the handler reads at request time. init
 * builds a fresh trust, server and window for every test and saves the global server address and
 * timeout; cleanup restores them, clears manualUpdateCheck and removes the UpdateProgram folder.
 * check() triggers either the button or the start-up slot and waits for the network manager to
 * finish. The tests map answers to the dialog's visibility, label and Update button, then cover
 * broken, oversize and silent answers, a missing server, language and a full install.
 */
#include "core/shell/SystemSettings.h"
#include "core/update/InstallerLauncher.h"
#include "core/update/SignatureVerifier.h"
#include "core/update/UpdateSettings.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/update/CHECKUPDATA.h"
#include "gui/update/Ui_CHECKUPDATA.h"

#include "support/LocalHttpsServer.h"
#include "support/ModalAnswers.h"
#include "support/UpdatePackages.h"
#include "support/UpdateTestKit.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// Builds a one-series manifest with the given version and URL filled in by arg, encoded as UTF-8
// so the non-ASCII release note survives.
QByteArray manifest(const QString& latest, const QString& url = QStringLiteral("https://dl.example/p.zip"))
{
    return QStringLiteral(
               "{\"Orvessa_Series\":{\"LatestVerison\":\"%1\",\"Url\":\"%2\",\"ReleaseNoteCh\":\"修复\","
               "\"ReleaseNoteEn\":\"Fixes\",\"UpdateTime\":\"2024-05-01\"}}")
        .arg(latest, url)
        .toUtf8();
}

// Accepts every package, so the install test needs no real signature.
class AcceptingVerifier : public SignatureVerifier
{
public:
    bool verify(const QString&, QString*) override { return true; }
};

// Records "program|arguments joined by spaces" into the caller's list and reports success, so no
// process is ever started.
class RecordingLauncher : public InstallerLauncher
{
public:
    explicit RecordingLauncher(QStringList* started) : started(started) {}
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        *started << program + QLatin1Char('|') + arguments.join(QLatin1Char(' '));
        return true;
    }
    // Points to a list owned by the test, which must outlive the launcher.
    QStringList* started;
};

} // namespace

// The settings window's update check against a local HTTPS server: the
// request, the three result states and when the update window appears.
class TstUpdateCheck : public QObject
{
    Q_OBJECT

    TestPki pki;
    // Rebuilt in init for every test, so request and connection counts start at zero.
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<TrustTestAuthority> trust;
    std::unique_ptr<SystemSetting> window;
    // body, status and silent are read by the handler when a request arrives, so changing them
    // between two checks changes only the next answer.
    QByteArray body;
    int status = 200;
    bool silent = false;
    QString savedServer;
    int savedTimeout = 0;

    // The update dialog is owned by the settings window and exists before any check runs.
    CHECKUPDATA* updateWindow() const { return window->m_checkUpdate; }

    // Runs one check (manual: the button; automatic: the start-up slot) and
    // waits until its answer has been handled.
    bool check(bool manual)
    {
        // The spy is created before the trigger so the finished signal cannot be missed; wait
        // returns false if nothing finishes within ten seconds.
        QSignalSpy handled(window->networkManager(), &QNetworkAccessManager::finished);
        if (manual)
            QTest::mouseClick(window->ui->pushButton_check, Qt::LeftButton);
        else
            window->Updata_version();
        return handled.wait(10000);
    }

private slots:
    void initTestCase()
    {
        // Registered so QSignalSpy can record the QNetworkReply* argument of finished.
        qRegisterMetaType<QNetworkReply*>();
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
    }
    void init()
    {
        SystemSettings::setLanguage(1);
        // V1.15 is the installed version every manifest below is compared with.
        SystemSettings::setKovalinOrvessa_version(QStringLiteral("V1.15"));
        // Reset so a manual flag left over by an earlier test cannot make the dialog show.
        manualUpdateCheck = false;
        body = manifest(QStringLiteral("V1.15"));
        status = 200;
        silent = false;
        trust = std::make_unique<TrustTestAuthority>(pki.certificate("ca"));
        server = std::make_unique<LocalHttpsServer>(pki.certificate("server"), pki.key("server"));
        server->handler = [this](const LocalHttpsServer::Request& request) {
            LocalHttpsServer::Response r;
            // Any path other than the manifest gets a zip holding a.exe; the install test
            // downloads it.
            if (request.path != "/um/OrvessaSoftware.json") {
                r.body = zipPackage({{QStringLiteral("a.exe"), minimalWindowsProgram('a')}});
                return r;
            }
            r.status = status;
            r.body = body;
            r.silent = silent;
            // A 302 answer points elsewhere on the same server; its row expects failure, so the
            // redirect is not followed.
            if (status == 302)
                r.headers << qMakePair(QByteArray("Location"), server->url("/other.json").toUtf8());
            return r;
        };
        QVERIFY(server->start());
        savedServer = UpdateSettings::serverAddress;
        savedTimeout = UpdateSettings::transferTimeoutMs;
        UpdateSettings::serverAddress = server->origin();
        window = std::make_unique<SystemSetting>();
    }
    void cleanup()
    {
        // The window goes first, then the server, then the trust, the reverse of how init builds
        // them.
        window.reset();
        server.reset();
        trust.reset();
        UpdateSettings::serverAddress = savedServer;
        UpdateSettings::transferTimeoutMs = savedTimeout;
        manualUpdateCheck = false;
        // Removes the download folder the install test leaves behind.
        QDir(QDir::current().filePath(QStringLiteral("UpdateProgram"))).removeRecursively();
    }

    void updateWindowIsAModalDialogOfTheSettings()
    {
        QVERIFY(updateWindow());
        QCOMPARE(updateWindow()->parentWidget(), window.get());
        QVERIFY(updateWindow()->windowFlags() & Qt::Dialog);
        QCOMPARE(updateWindow()->windowModality(), Qt::ApplicationModal);
        QVERIFY(!updateWindow()->isVisible());
    }

    void answersAndWhatTheyShow_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("answerStatus");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        // For non-empty rows this is the expected update label, and the current-version label and
        // Update button are checked too.
        QTest::addColumn<QString>("second"); // empty: the window keeps its state
        QTest::addColumn<bool>("enabled");

        const QString latest = QStringLiteral("Currently the latest version");
        const QString failed = QStringLiteral("Connection failed, please try again or manually update");
        QTest::newRow("automatic, same version")
            << false << 200 << manifest("V1.15") << false << latest << false;
        QTest::newRow("manual, same version") << true << 200 << manifest("V1.15") << true << latest << false;
        QTest::newRow("automatic, V1.2")
            << false << 200 << manifest("V1.2") << true << "Updatable version:V1.2" << true;
        QTest::newRow("manual, V1.2")
            << true << 200 << manifest("V1.2") << true << "Updatable version:V1.2" << true;
        // These rows show V1.100 is not offered over V1.15, while a lower-case v1.15 is offered as
        // newer, so the comparison is not numeric per component.
        QTest::newRow("automatic, V1.100 counts as older")
            << false << 200 << manifest("V1.100") << false << latest << false;
        QTest::newRow("manual, V1.100") << true << 200 << manifest("V1.100") << true << latest << false;
        QTest::newRow("automatic, lower-case v1.15 counts as newer")
            << false << 200 << manifest("v1.15") << true << "Updatable version:v1.15" << true;
        QTest::newRow("automatic, no series")
            << false << 200 << QByteArray("{\"Other\":{}}") << false << latest << false;
        QTest::newRow("manual, no series")
            << true << 200 << QByteArray("{\"Other\":{}}") << true << latest << false;
        QTest::newRow("automatic, not an object")
            << false << 200 << QByteArray("[1,2]") << false << "" << false;
        // Failures show the dialog even on an automatic check.
        QTest::newRow("automatic, 404") << false << 404 << QByteArray("gone") << true << failed << false;
        QTest::newRow("automatic, 302 not followed")
            << false << 302 << manifest("V1.2") << true << failed << false;
        QTest::newRow("manual, 500") << true << 500 << QByteArray() << true << failed << false;
    }
    void answersAndWhatTheyShow()
    {
        QFETCH(bool, manual);
        QFETCH(int, answerStatus);
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        QFETCH(QString, second);
        QFETCH(bool, enabled);
        status = answerStatus;
        body = answer;
        // Captured so the rows that keep the window's state can be compared against it.
        const QString before = updateWindow()->ui->label_UpVersion->text();

        // Records any modal box; none may appear for these answers.
        ModalAnswers answers;
        QVERIFY(check(manual));
        QCOMPARE(answers.asked.size(), 0);
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(server->requests[0].path, QByteArray("/um/OrvessaSoftware.json"));
        // Each row also pins the request path and the user-agent the client sends.
        QCOMPARE(server->requests[0].headers.value("user-agent"), QByteArray("RT-Thread ART"));
        QCOMPARE(updateWindow()->isVisible(), shown);
        QCOMPARE(updateWindow()->ui->label_UpVersion->text(), second.isEmpty() ? before : second);
        if (!second.isEmpty()) {
            QCOMPARE(updateWindow()->ui->label_Version->text(), QStringLiteral("Current version：V1.15"));
            QCOMPARE(updateWindow()->ui->pushButton_Update->isEnabled(), enabled);
        }
    }

    // A body that is not JSON brings the critical box, whatever the language.
    void bodyThatIsNoJsonBringsTheBox_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("language");
        QTest::newRow("empty") << QByteArray() << 1;
        QTest::newRow("html, Chinese") << QByteArray("<html>502</html>") << 0;
    }
    void bodyThatIsNoJsonBringsTheBox()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, language);
        SystemSettings::setLanguage(language);
        body = answer;
        ModalAnswers answers;
        QVERIFY(check(true));
        QCOMPARE(answers.asked.size(), 1);
        // Both rows expect the same Chinese title and text, although the first runs with language
        // 1.
        QCOMPARE(answers.asked[0].title, QString::fromUtf8("检查失败"));
        QCOMPARE(answers.asked[0].text, QString::fromUtf8("服务器地址错误或JSON格式错误!"));
        // The box offers only OK, and the update dialog stays hidden behind it.
        QCOMPARE(answers.asked[0].buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!updateWindow()->isVisible());
    }

    // An answer that does not end is refused once past its cap, in the
    // failure state, and the log says why.
    void endlessAnswerIsRefused()
    {
        server->handler = [](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.endless = true;
            return r;
        };
        // The warning must appear; an expected message that never arrives fails the test.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^update answer refused: more than")));
        ModalAnswers answers;
        QVERIFY(check(true));
        QCOMPARE(answers.asked.size(), 0);
        QVERIFY(updateWindow()->isVisible());
        QCOMPARE(updateWindow()->ui->label_UpVersion->text(),
                 QStringLiteral("Connection failed, please try again or manually update"));
        // A refused answer leaves no UpdateProgram folder behind.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("UpdateProgram"))));
    }

    // The manual flag is consumed only by a manifest read to the end.
    void manualFlagWaitsForAReadManifest()
    {
        ModalAnswers answers;
        body = QByteArray("not json");
        // This manual check fails on the body and leaves the manual flag set.
        QVERIFY(check(true));
        QVERIFY(!updateWindow()->isVisible());
        body = manifest(QStringLiteral("V1.15"));
        // The flag is still set, so an automatic check with the same version shows the dialog as
        // if asked by hand and consumes it.
        QVERIFY(check(false)); // answers the earlier manual question
        QVERIFY(updateWindow()->isVisible());
        updateWindow()->hide();
        // With the flag consumed, the same automatic answer now stays hidden.
        QVERIFY(check(false));
        QVERIFY(!updateWindow()->isVisible());
    }

    void silentServerFailsAfterTheTimeOut()
    {
        // With a 400 ms cap the silent server makes the reply finish on timeout, so check still
        // returns true.
        UpdateSettings::transferTimeoutMs = 400;
        silent = true;
        QVERIFY(check(false));
        QVERIFY(updateWindow()->isVisible());
        QCOMPARE(updateWindow()->ui->label_UpVersion->text(),
                 QStringLiteral("Connection failed, please try again or manually update"));
    }

    // Without a configured server the start asks nobody and shows nothing; the
    // button says this build has no updates, not that a retry might help.
    void noServerConfigured_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        const QString english = QStringLiteral("Updates are not set up in this build");
        const QString chinese = QStringLiteral("此版本未配置软件更新");
        QTest::newRow("none, English") << "" << 1 << english;
        QTest::newRow("none, Chinese") << "" << 0 << chinese;
        // An http address counts as no server at all.
        QTest::newRow("plain http") << "http://127.0.0.1:1" << 1 << english;
    }
    void noServerConfigured()
    {
        QFETCH(QString, address);
        QFETCH(int, language);
        QFETCH(QString, text);
        SystemSettings::setLanguage(language);
        UpdateSettings::serverAddress = address;
        window->Updata_version();
        // Gives any stray request 200 ms to happen before asserting nothing was shown.
        QTest::qWait(200);
        QVERIFY(!updateWindow()->isVisible());
        QTest::mouseClick(window->ui->pushButton_check, Qt::LeftButton);
        QVERIFY(updateWindow()->isVisible());
        QCOMPARE(updateWindow()->ui->label_UpVersion->text(), text);
        QVERIFY(!updateWindow()->ui->pushButton_Update->isEnabled());
        // Zero connections proves neither the slot nor the button tried to reach the server.
        QCOMPARE(server->connections, 0);
    }

    void languageTwoShowsEnglish()
    {
        // Language 2 has no texts of its own and gets the English ones.
        SystemSettings::setLanguage(2);
        body = manifest(QStringLiteral("V1.2"));
        QVERIFY(check(false));
        QCOMPARE(updateWindow()->windowTitle(), QStringLiteral("Check for updates"));
        QCOMPARE(updateWindow()->ui->label_UpVersion->text(), QStringLiteral("Updatable version:V1.2"));
        QCOMPARE(updateWindow()->ui->pushButton_Update->text(), QStringLiteral("Update"));
    }

    void laterCheckFindsTheUpdate()
    {
        status = 404;
        QVERIFY(check(false));
        // After a 404 the Update button is disabled; the later manual check enables it again.
        QVERIFY(!updateWindow()->ui->pushButton_Update->isEnabled());
        status = 200;
        body = manifest(QStringLiteral("V1.2"));
        QVERIFY(check(true));
        QVERIFY(updateWindow()->ui->pushButton_Update->isEnabled());
        QCOMPARE(updateWindow()->ui->label_UpVersion->text(), QStringLiteral("Updatable version:V1.2"));
    }

    // From the check at start to the installer: the manifest's address is the
    // one downloaded.
    void updateFoundAtStartIsInstalled()
    {
        // The escaped space must reach the server exactly as written in the manifest.
        body = manifest(QStringLiteral("V1.2"), server->url(QStringLiteral("/dl/pkg%20v2.zip")));
        QStringList started;
        bool quit = false;
        updateWindow()->setSignatureVerifier(std::make_unique<AcceptingVerifier>());
        updateWindow()->setInstallerLauncher(std::make_unique<RecordingLauncher>(&started));
        // Replaces quitting the application, so the test can wait for the point where the update
        // would exit.
        updateWindow()->setQuitAction([&quit] { quit = true; });
        QVERIFY(check(false));
        QVERIFY(updateWindow()->isVisible());
        QTest::mouseClick(updateWindow()->ui->pushButton_Update, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&quit] { return quit; }, 10000));
        // The last request is the package download, taken from the manifest's URL.
        QCOMPARE(server->requests.last().path, QByteArray("/dl/pkg%20v2.zip"));
        // The installer is started from the download's own folder inside "UpdateProgram".
        QCOMPARE(started.size(), 1);
        // The escaped folder path, then a per-download "download-" folder, then a.exe, ending at
        // the separator the recording launcher writes.
        const QRegularExpression where(
            QRegularExpression::escape(QDir::current().filePath("UpdateProgram/")) +
            QStringLiteral("download-[^/]+/a\\.exe\\|"));
        QVERIFY2(where.match(started.first()).hasMatch(), qPrintable(started.first()));
    }
};

QTEST_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
