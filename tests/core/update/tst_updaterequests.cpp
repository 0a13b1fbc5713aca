/*
 * Tests the update requests against a LocalHttpsServer that is started fresh for each test, with
 * certificates from a test PKI made once in initTestCase. manifestUrl builds the check address
 * from a server origin, manifestRequest and packageRequest build the requests, and getManifest
 * sends the check with limits on size and time. TrustTestAuthority chooses which authority the
 * client trusts for the length of a test. The server's handler decides each answer and its
 * requests list records what arrived, so the tests check both what the client sent and how the
 * reply ended.
 */
#include "core/update/UpdateRequests.h"
#include "core/update/UpdateSettings.h"

#include "support/LocalHttpsServer.h"
#include "support/UpdateTestKit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

// The update check's request, sent to a local HTTPS server.
class TstUpdateRequests : public QObject
{
    Q_OBJECT

    TestPki pki;
    // Replaced in init and dropped in cleanup, so no handler or recorded request carries over
    // between tests.
    std::unique_ptr<LocalHttpsServer> server;

    // Sends the request and waits for its end; the reply belongs to the caller.
    QNetworkReply* fetch(QNetworkAccessManager& manager, const QNetworkRequest& request, int waitMs = 10000)
    {
        QNetworkReply* reply = manager.get(request);
        // The spy is attached before isFinished is checked, so a finished signal that comes later
        // is still caught.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The wait is skipped when the reply has already finished, since its signal would not come
        // again; if the wait times out, the reply is returned unfinished.
        if (!reply->isFinished())
            finished.wait(waitMs);
        return reply;
    }

private slots:
    void initTestCase()
    {
        // Without the generated certificates no test can run, so the whole case is skipped and the
        // reason is given.
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
    }
    void init()
    {
        server = std::make_unique<LocalHttpsServer>(pki.certificate("server"), pki.key("server"));
        QVERIFY(server->start());
    }
    void cleanup() { server.reset(); }

    void manifestAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");
        // Only https with a host gives a valid address; every other row expects an invalid QUrl.
        QTest::newRow("no server") << ""
                                   << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("plain http") << "http://dl.example"
                                    << "";
        QTest::newRow("ftp") << "ftp://dl.example"
                             << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("https") << "https://dl.example"
                               << "https://dl.example/um/OrvessaSoftware.json";
        // The origin's port is kept, while its path and query are replaced by the fixed manifest
        // path.
        QTest::newRow("port kept, path replaced") << "https://dl.example:8443/other?x=1"
                                                  << "https://dl.example:8443/um/OrvessaSoftware.json";
    }
    void manifestAddress()
    {
        QFETCH(QString, server);
        QFETCH(QString, url);
        const QUrl made = manifestUrl(server);
        // Rows with an empty expectation require an invalid QUrl.
        QCOMPARE(made.isValid(), !url.isEmpty());
        if (!url.isEmpty())
            QCOMPARE(made.toString(), url);
    }

    void requestCarriesPathAndAgentOnly()
    {
        TrustTestAuthority trust(pki.certificate("ca"));
        // Every request is answered with a small manifest and the default status.
        server->handler = [](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = "{\"Orvessa_Series\":{\"LatestVerison\":\"V1.15\"}}";
            return r;
        };
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(fetch(manager, manifestRequest(manifestUrl(server->origin()))));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(server->requests.size(), 1);
        const LocalHttpsServer::Request& sent = server->requests.first();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, QByteArray("/um/OrvessaSoftware.json"));
        // The request must carry exactly this user agent and no content type.
        QCOMPARE(sent.headers.value("user-agent"), QByteArray("RT-Thread ART"));
        QVERIFY(!sent.headers.contains("content-type"));
    }

    void redirectIsNotFollowed()
    {
        TrustTestAuthority trust(pki.certificate("ca"));
        server->handler = [this](const LocalHttpsServer::Request& request) {
            LocalHttpsServer::Response r;
            if (request.path == "/um/OrvessaSoftware.json") {
                r.status = 302;
                // Points to a second path on the same server, which would answer with a newer
                // version if it were reached.
                r.headers << qMakePair(QByteArray("Location"), server->url("/moved.json").toUtf8());
            } else {
                r.body = "{\"Orvessa_Series\":{\"LatestVerison\":\"V9.9\"}}";
            }
            return r;
        };
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(fetch(manager, manifestRequest(manifestUrl(server->origin()))));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        // A short pause gives a followed redirect time to arrive before the count is checked.
        QTest::qWait(200);
        QCOMPARE(server->requests.size(), 1);
    }

    // Both requests give up when the server says nothing.
    void silentServerTimesOut_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("manifest") << false;
        QTest::newRow("package") << true;
    }
    void silentServerTimesOut()
    {
        QFETCH(bool, package);
        TrustTestAuthority trust(pki.certificate("ca"));
        // transferTimeoutMs is a shared setting; the guard puts it back even when a check fails.
        const int saved = UpdateSettings::transferTimeoutMs;
        auto restore = qScopeGuard([saved] { UpdateSettings::transferTimeoutMs = saved; });
        // 400 ms is short enough that the elapsed-time check below shows the reply ended through
        // this timeout.
        UpdateSettings::transferTimeoutMs = 400;
        server->handler = [](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            // silent makes the server take the request and never answer.
            r.silent = true;
            return r;
        };
        QNetworkAccessManager manager;
        const QUrl url = package ? QUrl(server->url("/p.zip")) : manifestUrl(server->origin());
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QNetworkReply> reply(
            fetch(manager, package ? packageRequest(url) : manifestRequest(url), 8000));
        QVERIFY(reply->isFinished());
        QVERIFY(reply->error() != QNetworkReply::NoError);
        // Status 0 shows that no HTTP answer was received at all.
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 0);
        // Well under the 8000 ms wait, so the request gave up through its own timeout and not
        // through the wait.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // The certificate check stays on: a server the system does not trust fails.
    void untrustedServerFails()
    {
        // Only an unrelated authority is trusted, so the handshake fails before any request
        // reaches the server.
        TrustTestAuthority trust(pki.certificate("stranger-ca"));
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(fetch(manager, manifestRequest(manifestUrl(server->origin()))));
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        QVERIFY(server->requests.isEmpty());
    }

    // The update check's answer is held to its size and time: an answer at
    // the cap is read, anything past it is aborted with the reason kept.
    void manifestAnswerBounds_data()
    {
        QTest::addColumn<qint64>("generated"); // -1: no end
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<bool>("refused");
        // 64 KiB, the answer size these rows are built around.
        const qint64 cap = 64 * 1024;
        QTest::newRow("at the cap") << cap << 0 << false;
        QTest::newRow("one byte past, announced") << cap + 1 << 0 << true;
        // 100 is a marker: the handler turns it into 100 MiB (100 << 20) and sends it 1024 bytes
        // every 50 ms.
        QTest::newRow("announced far past, sent slowly") << qint64(100) << 50 << true;
        QTest::newRow("no end") << qint64(-1) << 0 << true;
        // A body at the cap sent 1024 bytes every 200 ms needs 64 pieces, about 12.8 s, far past
        // the 1500 ms deadline.
        QTest::newRow("small but never done") << cap << 200 << true;
    }
    void manifestAnswerBounds()
    {
        QFETCH(qint64, generated);
        QFETCH(int, paceMs);
        QFETCH(bool, refused);
        TrustTestAuthority trust(pki.certificate("ca"));
        const int savedDeadline = UpdateSettings::manifestDeadlineMs;
        auto restore = qScopeGuard([savedDeadline] { UpdateSettings::manifestDeadlineMs = savedDeadline; });
        // The deadline is shortened so that slow rows are cut well within the 10 s wait below.
        UpdateSettings::manifestDeadlineMs = 1500;
        server->handler = [generated, paceMs](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.generated = generated == 100 ? qint64(100) << 20 : generated;
            // A negative value means the server keeps sending without end.
            r.endless = generated < 0;
            r.paceMs = paceMs;
            if (paceMs > 0)
                r.pieceBytes = 1024;
            return r;
        };
        // Each refused row expects a warning starting with this text, and QTest::ignoreMessage
        // fails the test if it never appears.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^update answer refused: ")));
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(getManifest(&manager, manifestUrl(server->origin())));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // The wait is skipped when the reply has already finished.
        QVERIFY(reply->isFinished() || finished.wait(10000));
        QCOMPARE(reply->error() != QNetworkReply::NoError, refused);
        // manifestRefusal gives the kept reason, which is empty only when the answer was accepted.
        QCOMPARE(manifestRefusal(reply.get()).isEmpty(), !refused);
        if (!refused)
            QCOMPARE(reply->readAll().size(), generated);
    }

    void packageRequestIsAZipGet()
    {
        const QNetworkRequest r = packageRequest(QUrl(QStringLiteral("https://dl.example/p.zip")));
        QCOMPARE(r.header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/zip"));
        // Redirects are left to the caller instead of being followed.
        QCOMPARE(r.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::ManualRedirectPolicy));
        // The request carries a non-zero transfer timeout.
        QVERIFY(r.transferTimeout() > 0);
    }
};

QTEST_GUILESS_MAIN(TstUpdateRequests)
#include "tst_updaterequests.moc"
