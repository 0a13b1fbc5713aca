/*
 * Tests AuthenticodeVerifier and DetachedInstallerLauncher. TestPki creates an authority and
 * signers and drives openssl and a signing tool. The verifier's identity for a certificate is
 * "sha256:" followed by the lowercase hex fingerprint, which is compared against openssl's own
 * output. verify(path, &reason) passes only a file signed by the configured identity and chaining
 * to the given authority pem, and it fills in a reason exactly when it fails. The launcher test
 * runs a shell script that records its argv, which shows whether the path and arguments reached
 * the program without any command-line parsing.
 */
#include "core/update/AuthenticodeVerifier.h"
#include "core/update/DetachedInstallerLauncher.h"

#include "support/UpdateTestKit.h"

#include <QtTest>

// The platform's two parts of an installation: the signature check (with a
// test authority and signers made now) and the detached start.
class TstInstallerChecks : public QObject
{
    Q_OBJECT

    TestPki pki;
    // The fingerprint identity of the "signer" certificate, computed once. Later tests use it as
    // the trusted signer.
    QString identity;
    QString signedProgram;

private slots:
    void initTestCase()
    {
        // If the authority cannot be made, every test is skipped, with TestPki's error as the
        // message.
        if (!pki.make())
            QSKIP(qPrintable(pki.error));
        identity = AuthenticodeVerifier::identityOfCertificate(pki.pem("signer"));
        QVERIFY(identity.startsWith(QLatin1String("sha256:")));
    }

    void identityIsTheCertificateFingerprint()
    {
        QProcess p;
        p.start(TestPki::tool("openssl"),
                {"x509", "-in", pki.path("signer.pem"), "-noout", "-fingerprint", "-sha256"});
        QVERIFY(p.waitForFinished(10000));
        const QString line = QString::fromLatin1(p.readAll()).trimmed();
        // openssl prints the fingerprint after an '=' as colon-separated hex pairs. For example,
        // "AB:CD" after the '=' becomes "abcd".
        const QString hex = line.section(QLatin1Char('='), 1).remove(QLatin1Char(':')).toLower();
        QCOMPARE(identity, QStringLiteral("sha256:") + hex);
        // Input that is not a certificate gives an empty identity, not an error.
        QVERIFY(AuthenticodeVerifier::identityOfCertificate("not a certificate").isEmpty());
    }

    void onlyTheTrustedSignerPasses_data()
    {
        QTest::addColumn<QString>("signer"); // empty: unsigned
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<bool>("trustedSigner");
        QTest::addColumn<bool>("passes");
        QTest::newRow("trusted signer") << "signer" << false << true << true;
        QTest::newRow("unsigned") << "" << false << true << false;
        // A signed file changed afterwards must fail, even though its signer is trusted.
        QTest::newRow("changed after signing") << "signer" << true << true << false;
        QTest::newRow("other signer, same authority") << "other-signer" << false << true << false;
        // A signer with the same name, but issued by a different authority, must fail, because
        // only the given authority is trusted.
        QTest::newRow("same name, stranger's authority") << "stranger" << false << true << false;
        // An empty trusted identity lets nothing pass, not even the right signer.
        QTest::newRow("no signer configured") << "signer" << false << false << false;
    }
    void onlyTheTrustedSignerPasses()
    {
        QFETCH(QString, signer);
        QFETCH(bool, tamper);
        QFETCH(bool, trustedSigner);
        QFETCH(bool, passes);

        const QString plain = QDir::current().filePath(QStringLiteral("plain.exe"));
        const QString program = QDir::current().filePath(QStringLiteral("setup.exe"));
        {
            QFile f(plain);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(minimalWindowsProgram('A'));
        }
        // The old output is removed first, so the copy or signing below writes a fresh file.
        QFile::remove(program);
        if (signer.isEmpty())
            QVERIFY(QFile::copy(plain, program));
        else if (!pki.sign(signer, plain, program))
            QSKIP(qPrintable(pki.error));
        // Overwrites one byte of the signed file, so its content no longer matches its signature.
        if (tamper) {
            QFile f(program);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(0x201);
            f.write("B", 1);
        }

        // The stranger's certificate chains to its own authority; only ours is trusted.
        AuthenticodeVerifier verifier(trustedSigner ? identity : QString(), pki.caPem());
        QString reason;
        QCOMPARE(verifier.verify(program, &reason), passes);
        // A reason is given exactly when the check fails, and is empty when it passes.
        QCOMPARE(reason.isEmpty(), passes);
        QFile::remove(program);
    }

    // Where the check cannot run, nothing passes.
    void failsClosedWithoutAVerifier_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("program");
        // The first two rows differ only in the tool. The third keeps the default empty tool
        // string but points at an installer that does not exist.
        QTest::newRow("no such tool") << "/nonexistent/osslsigncode"
                                      << "signed.exe";
        QTest::newRow("tool is no program") << "not-a-program"
                                            << "signed.exe";
        QTest::newRow("installer missing") << ""
                                           << "missing.exe";
    }
    void failsClosedWithoutAVerifier()
    {
        QFETCH(QString, tool);
        QFETCH(QString, program);
        const QString plain = QDir::current().filePath(QStringLiteral("plain.exe"));
        {
            QFile f(plain);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(minimalWindowsProgram());
        }
        // A correctly signed file is made for every row, so that a failure can only come from the
        // tool or from the missing installer.
        if (!pki.sign("signer", plain, QDir::current().filePath(QStringLiteral("signed.exe"))))
            QSKIP(qPrintable(pki.error));
        if (tool == QLatin1String("not-a-program")) {
            // A plain text file in the working directory stands where the tool's program should
            // be.
            tool = QDir::current().filePath(tool);
            QFile f(tool);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("text");
        }
        AuthenticodeVerifier verifier(identity, pki.caPem(), tool);
        QString reason;
        QVERIFY(!verifier.verify(QDir::current().filePath(program), &reason));
        QVERIFY(!reason.isEmpty());
    }

    // The program and its arguments arrive as they were given: a path with
    // blanks and quotes is no command line.
    void launcherPassesProgramAndArgumentsUnparsed()
    {
        // The folder name holds a blank, double quotes and single quotes, any of which would split
        // or change a command line that was parsed.
        const QString folder = QDir::current().filePath(QStringLiteral("Update \"Program\" 'x'"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/set up.sh");
        const QString record = QDir::current().filePath(QStringLiteral("record.txt"));
        {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The script writes $0 and each argument on a line of its own to the file named by
            // KO_RECORD.
            f.write("#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$KO_RECORD\"\n");
        }
        // The execute bit lets the script be started directly by its path.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KO_RECORD", record.toLocal8Bit());
        // The scope guard removes the variable even when a check fails partway through.
        auto unset = qScopeGuard([] { qunsetenv("KO_RECORD"); });

        DetachedInstallerLauncher launcher;
        const QStringList args{QStringLiteral("a b"), QStringLiteral("\"quoted\""),
                               QStringLiteral("; touch x")};
        QVERIFY(launcher.startDetached(program, args));
        // The start is detached and returns at once, so the test polls for up to 10 seconds for
        // the record to appear.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 10000));
        // The extra wait lets the script finish writing all of its lines after the first one shows
        // up.
        QTest::qWait(100);
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // $0 must equal the program path exactly, and every argument must arrive unchanged and in
        // order.
        QCOMPARE(lines, QStringList{program} + args);
        // If a shell had parsed the arguments, "; touch x" would have created x.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
    }

    void launcherReportsAFailedStart()
    {
        DetachedInstallerLauncher launcher;
        // A program that does not exist makes startDetached return false.
        QVERIFY(
            !launcher.startDetached(QDir::current().filePath(QStringLiteral("no-such-installer.exe")), {}));
    }
};

QTEST_GUILESS_MAIN(TstInstallerChecks)
#include "tst_installerchecks.moc"
