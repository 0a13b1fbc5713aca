/*
 * Tests PackageDownload, which fetches a URL into a file through a QNetworkAccessManager and emits
 * ended with a Result holding the failure kind, the HTTP status and an error text. start reports
 * refusals such as NotFetchable and OpenFailed at once. The download ends only after the caller
 * passes the manager's finished reply to finish(), which run() and defaultCapIsTheDocumentedOne
 * set up. Each test gets a fresh LocalHttpsServer whose handler shapes the response: status, body
 * or generated length, a missing length header, pacing, a cut or a stall. The size cap and
 * deadline are static UpdateSettings values, set and restored around the tests that change them.
 * The repeated rule is that a download that does not end whole leaves no file at its path.
 */
#include "core/update/PackageDownload.h"
#include "core/update/UpdateSettings.h"

#include "support/FullDisk.h"
#include "support/LocalHttpsServer.h"
#include "support/UpdateTestKit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

#include <memory>

// A package download into a file, against a local HTTPS server.
class TstPackageDownload : public QObject
{
    Q_OBJECT

    TestPki pki;
    // A server is made anew for each test, so its handler, its recorded requests and its
    // connection count start empty.
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<TrustTestAuthority> trust;
    // 300000 bytes of test content, built once.
    QByteArray package;

    // Runs one download to its end, the file closed; the result it ended with.
    PackageDownload::Result run(PackageDownload& download, QNetworkAccessManager& manager)
    {
        PackageDownload::Result result;
        bool done = false;
        connect(&manager, &QNetworkAccessManager::finished, &download,
                [&](QNetworkReply* reply) { download.finish(reply); });
        connect(&download, &PackageDownload::ended, this, [&](const PackageDownload::Result& r) {
            result = r;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            result.errorText = QStringLiteral("test: no end");
        return result;
    }

private slots:
    void initTestCase()
    {
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
        // i * 7 truncated to char gives a repeating but non-constant pattern, so lost, doubled or
        // misplaced chunks fail the byte comparison.
        for (int i = 0; i < 300000; ++i)
            package.append(char(i * 7));
    }
    void init()
    {
        // Trust in the test authority is set up before the server that presents a certificate from
        // it starts, and is dropped after the server in cleanup.
        trust = std::make_unique<TrustTestAuthority>(pki.certificate("ca"));
        server = std::make_unique<LocalHttpsServer>(pki.certificate("server"), pki.key("server"));
        QVERIFY(server->start());
    }
    void cleanup()
    {
        server.reset();
        trust.reset();
    }

    void wholePackageLandsInTheFile_data()
    {
        // Without a length header the body has no announced end, and the download must still
        // deliver every byte.
        QTest::addColumn<bool>("noLength");
        QTest::newRow("with length") << false;
        QTest::newRow("without length") << true;
    }
    void wholePackageLandsInTheFile()
    {
        QFETCH(bool, noLength);
        server->handler = [&](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = package;
            r.noLength = noLength;
            return r;
        };
        QNetworkAccessManager manager;
        PackageDownload download;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        // start accepts the request synchronously, and the download counts as running before any
        // event loop turn.
        QCOMPARE(int(download.start(&manager, QUrl(server->url("/d/p.zip")), path)),
                 int(PackageDownload::Failure::None));
        QVERIFY(download.isRunning());
        const PackageDownload::Result result = run(download, manager);
        QCOMPARE(int(result.failure), int(PackageDownload::Failure::None));
        QCOMPARE(result.status, 200);
        QVERIFY(!download.isRunning());
        QCOMPARE(fileBytes(path), package);
        // value(0) gives an empty request when none arrived, so this check fails instead of
        // crashing.
        QCOMPARE(server->requests.value(0).headers.value("content-type"), QByteArray("application/zip"));
    }

    // A download that does not end whole leaves no file behind.
    void failedTransferRemovesTheFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<int>("failure");
        // The connection is cut after 100000 of the 300000 bytes.
        QTest::newRow("connection dropped") << 200 << 100000 << int(PackageDownload::Failure::Transfer);
        // 404 and 500 count as Transfer failures, while the 302 redirect counts as Status.
        QTest::newRow("404") << 404 << -1 << int(PackageDownload::Failure::Transfer);
        QTest::newRow("302") << 302 << -1 << int(PackageDownload::Failure::Status);
        QTest::newRow("500") << 500 << -1 << int(PackageDownload::Failure::Transfer);
    }
    void failedTransferRemovesTheFile()
    {
        QFETCH(int, status);
        QFETCH(int, cutAfter);
        QFETCH(int, failure);
        server->handler = [&](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.status = status;
            r.body = package;
            r.cutAfter = cutAfter;
            // The Location points at the same server, so a followed redirect would show up as a
            // second request, which the single-request check rules out.
            if (status == 302)
                r.headers << qMakePair(QByteArray("Location"), server->url("/elsewhere.zip").toUtf8());
            return r;
        };
        QNetworkAccessManager manager;
        PackageDownload download;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        QCOMPARE(int(download.start(&manager, QUrl(server->url("/p.zip")), path)),
                 int(PackageDownload::Failure::None));
        const PackageDownload::Result result = run(download, manager);
        QCOMPARE(int(result.failure), failure);
        QVERIFY(!result.errorText.isEmpty());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!download.isRunning());
        QCOMPARE(server->requests.size(), 1);
    }

    // A disk that fills up stops the download: the reason is told and the
    // part written is removed.
    void fullDiskStopsTheDownload_data()
    {
        // room is handed to FullDisk. The 0 row is full before any byte is written, and the 100000
        // row fills partway through the 300000-byte package.
        QTest::addColumn<int>("room");
        QTest::newRow("full from the start") << 0;
        QTest::newRow("full part way") << 100000;
    }
    void fullDiskStopsTheDownload()
    {
        QFETCH(int, room);
        server->handler = [&](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = package;
            return r;
        };
        QNetworkAccessManager manager;
        PackageDownload download;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        PackageDownload::Result result;
        {
            // FullDisk's scope ends before the checks, so the file's absence is checked on the
            // normal disk.
            FullDisk full(room);
            QVERIFY(full.active());
            QCOMPARE(int(download.start(&manager, QUrl(server->url("/p.zip")), path)),
                     int(PackageDownload::Failure::None));
            result = run(download, manager);
        }
        QCOMPARE(int(result.failure), int(PackageDownload::Failure::WriteFailed));
        QVERIFY(!result.errorText.isEmpty());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!download.isRunning());
    }

    // Past its size or its time a download is stopped, with the reason, and
    // leaves no file; a package at the size is taken whole.
    void boundsOfADownload_data()
    {
        QTest::addColumn<qint64>("generated"); // -1: no end
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("failure");
        // 2 << 20 is 2097152 bytes.
        const qint64 cap = 2 << 20;
        QTest::newRow("at the cap") << cap << 0 << 60000 << int(PackageDownload::Failure::None);
        QTest::newRow("one byte past, announced")
            << cap + 1 << 0 << 60000 << int(PackageDownload::Failure::TooLarge);
        QTest::newRow("no end, no length")
            << qint64(-1) << 0 << 60000 << int(PackageDownload::Failure::TooLarge);
        // 1024-byte pieces every 50 ms need about 2048 × 50 ms ≈ 102 seconds for 2097152 bytes,
        // far past the 500 ms deadline, so TooSlow is expected.
        QTest::newRow("a trickle") << cap << 50 << 500 << int(PackageDownload::Failure::TooSlow);
    }
    void boundsOfADownload()
    {
        QFETCH(qint64, generated);
        QFETCH(int, paceMs);
        QFETCH(int, deadlineMs);
        QFETCH(int, failure);
        const qint64 savedCap = UpdateSettings::maxPackageBytes;
        const int savedDeadline = UpdateSettings::downloadDeadlineMs;
        // The guard restores both statics even when a check fails, because later tests rely on the
        // build's default cap.
        const auto restore = qScopeGuard([&] {
            UpdateSettings::maxPackageBytes = savedCap;
            UpdateSettings::downloadDeadlineMs = savedDeadline;
        });
        // A small cap keeps the "past the cap" rows fast to serve.
        UpdateSettings::maxPackageBytes = 2 << 20;
        UpdateSettings::downloadDeadlineMs = deadlineMs;
        server->handler = [generated, paceMs](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.generated = generated;
            // A negative generated length means an endless body with no length, which can only be
            // stopped by counting the bytes received.
            r.endless = generated < 0;
            r.paceMs = paceMs;
            if (paceMs > 0)
                r.pieceBytes = 1024;
            return r;
        };
        QNetworkAccessManager manager;
        PackageDownload download;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        QCOMPARE(int(download.start(&manager, QUrl(server->url("/p.zip")), path)),
                 int(PackageDownload::Failure::None));
        const PackageDownload::Result result = run(download, manager);
        QCOMPARE(int(result.failure), failure);
        if (failure == int(PackageDownload::Failure::None)) {
            // A download exactly at the cap is kept whole, so the file holds every generated byte.
            QCOMPARE(QFileInfo(path).size(), generated);
        } else {
            QVERIFY(!result.errorText.isEmpty());
            QVERIFY(!QFile::exists(path));
        }
    }

    // The cap a build uses when nobody sets one: 384 MB, as the README says.
    // A server that announces that much is let on; one byte more is stopped
    // before anything of the body is taken.
    void defaultCapIsTheDocumentedOne_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<bool>("refused");
        // 384 << 20 is 402653184 bytes, and 385 << 20 is 403701760.
        const qint64 documented = qint64(384) << 20;
        QTest::newRow("384 MB") << documented << false;
        QTest::newRow("one byte more") << documented + 1 << true;
        QTest::newRow("385 MB") << (qint64(385) << 20) << true;
    }
    void defaultCapIsTheDocumentedOne()
    {
        QFETCH(qint64, announced);
        QFETCH(bool, refused);
        // This test leaves maxPackageBytes untouched, so the build's default cap decides.
        server->handler = [announced](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.generated = announced;
            r.paceMs = 60000; // the body hardly comes: only the announcement counts
            return r;
        };
        QNetworkAccessManager manager;
        PackageDownload download;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        QCOMPARE(int(download.start(&manager, QUrl(server->url("/p.zip")), path)),
                 int(PackageDownload::Failure::None));
        // The spy is attached right after start and before any event loop turn, so the arrival of
        // the headers cannot be missed.
        QSignalSpy announcedSpy(download.reply(), &QNetworkReply::metaDataChanged);
        PackageDownload::Result result;
        bool ended = false;
        // The same wiring as run(), made inline so the test can observe the download while it is
        // still running.
        connect(&manager, &QNetworkAccessManager::finished, &download,
                [&](QNetworkReply* reply) { download.finish(reply); });
        connect(&download, &PackageDownload::ended, this, [&](const PackageDownload::Result& r) {
            result = r;
            ended = true;
        });
        // Either the headers arrived, or the download already ended before the spy saw them.
        QVERIFY(announcedSpy.wait(10000) || ended);
        // A refusal ends the download at once; a download let on goes on.
        QCOMPARE(QTest::qWaitFor([&] { return ended; }, refused ? 5000 : 200), refused);
        if (refused) {
            QCOMPARE(int(result.failure), int(PackageDownload::Failure::TooLarge));
            // The error text must contain the announced size in decimal, for example 402653185 for
            // the "one byte more" row.
            QVERIFY2(result.errorText.contains(QString::number(announced)), qPrintable(result.errorText));
            QVERIFY(!QFile::exists(path));
        } else {
            QVERIFY(download.isRunning());
        }
    }

    void onlyHttpsIsFetched_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("http") << "http";
        QTest::newRow("ftp") << "ftp";
        QTest::newRow("file") << "file";
    }
    void onlyHttpsIsFetched()
    {
        QFETCH(QString, scheme);
        // A plain TCP listener on a free port. Every scheme's URL points at it, so any attempt to
        // connect would leave a pending connection.
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        QNetworkAccessManager manager;
        PackageDownload download;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        const QUrl url(QStringLiteral("%1://127.0.0.1:%2/p.zip").arg(scheme).arg(plain.serverPort()));
        // The scheme is refused by start itself, before any request is made.
        QCOMPARE(int(download.start(&manager, url, path)), int(PackageDownload::Failure::NotFetchable));
        QTest::qWait(200);
        QVERIFY(!plain.hasPendingConnections());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!download.isRunning());
    }

    void unwritableFileSendsNothing()
    {
        QNetworkAccessManager manager;
        PackageDownload download;
        // The parent folder does not exist, so the file cannot be opened.
        const QString path = QDir::current().filePath(QStringLiteral("missing-folder/p.zip"));
        QCOMPARE(int(download.start(&manager, QUrl(server->url("/p.zip")), path)),
                 int(PackageDownload::Failure::OpenFailed));
        QVERIFY(!download.errorText().isEmpty());
        QTest::qWait(200);
        // A failed open means no request is sent: the server sees no connection, even after a 200
        // ms wait.
        QCOMPARE(server->connections, 0);
        QVERIFY(!download.isRunning());
    }

    // Dropping a download that still runs leaves no partial file.
    void abandonedDownloadRemovesItsFile()
    {
        server->handler = [&](const LocalHttpsServer::Request&) {
            LocalHttpsServer::Response r;
            r.body = package;
            // stallAfter keeps the response from finishing, so the download is still running when
            // its scope ends.
            r.stallAfter = 1000;
            return r;
        };
        QNetworkAccessManager manager;
        const QString path = QDir::current().filePath(QStringLiteral("p.zip"));
        {
            PackageDownload download;
            QCOMPARE(int(download.start(&manager, QUrl(server->url("/p.zip")), path)),
                     int(PackageDownload::Failure::None));
            QSignalSpy arrived(download.reply(), &QNetworkReply::readyRead);
            // The file already exists once the first data has arrived, so its absence afterwards
            // is due to the destruction of the download.
            QVERIFY(arrived.wait(10000));
            QVERIFY(QFile::exists(path));
        }
        QVERIFY(!QFile::exists(path));
    }

private:
    static QByteArray fileBytes(const QString& path)
    {
        // A file that cannot be opened gives an empty array, so a missing file never equals the
        // package.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(TstPackageDownload)
#include "tst_packagedownload.moc"
