#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

// Test-time keys and certificates for the update tests, made with openssl in a
// temporary folder: an authority, a server certificate for 127.0.0.1, two code
// signers (the trusted one and another under the same authority) and a
// stranger's authority with its own signer. Nothing is committed, nothing is
// installed system-wide.
struct TestPki
{
    QTemporaryDir dir;
    QString error;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString caPem() const { return path(QStringLiteral("ca.pem")); }
    QString strangerCaPem() const { return path(QStringLiteral("stranger-ca.pem")); }

    static QString tool(const char* name)
    {
        return QStandardPaths::findExecutable(QString::fromLatin1(name));
    }

    bool run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    bool authority(const QString& name, const QString& subject)
    {
        return run(tool("openssl"),
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out",
                    name + ".pem", "-days", "2", "-subj", subject, "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    }

    bool leaf(const QString& name, const QString& subject, const QString& ca, const QByteArray& extensions,
              int serial)
    {
        QFile ext(path(name + ".ext"));
        if (!ext.open(QIODevice::WriteOnly) || ext.write(extensions) != extensions.size())
            return false;
        ext.close();
        return run(tool("openssl"), {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out",
                                     name + ".csr", "-subj", subject}) &&
               run(tool("openssl"), {"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey",
                                     ca + ".key", "-set_serial", QString::number(serial), "-out",
                                     name + ".pem", "-days", "2", "-extfile", name + ".ext"});
    }

    // False with error set when openssl is missing or fails.
    bool make()
    {
        if (tool("openssl").isEmpty()) {
            error = QStringLiteral("openssl is not installed (scripts/install-deps.sh installs it)");
            return false;
        }
        const QByteArray signing = "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=codeSigning\n";
        return dir.isValid() && authority("ca", "/CN=Update Test Authority") &&
               authority("stranger-ca", "/CN=Stranger Authority") &&
               leaf("server", "/CN=127.0.0.1", "ca",
                    "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                    "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n",
                    11) &&
               leaf("signer", "/CN=Update Test Signer", "ca", signing, 12) &&
               leaf("other-signer", "/CN=Other Signer", "ca", signing, 13) &&
               leaf("stranger", "/CN=Update Test Signer", "stranger-ca", signing, 14);
    }

    QSslCertificate certificate(const QString& name) const
    {
        QFile f(path(name + ".pem"));
        f.open(QIODevice::ReadOnly);
        return QSslCertificate(f.readAll(), QSsl::Pem);
    }
    QSslKey key(const QString& name) const
    {
        QFile f(path(name + ".key"));
        f.open(QIODevice::ReadOnly);
        return QSslKey(f.readAll(), QSsl::Rsa, QSsl::Pem);
    }
    QByteArray pem(const QString& name) const
    {
        QFile f(path(name + ".pem"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Signs the program at in with signer's key (Authenticode) into out.
    bool sign(const QString& signer, const QString& in, const QString& out)
    {
        if (tool("osslsigncode").isEmpty()) {
            error = QStringLiteral("osslsigncode is not installed (scripts/install-deps.sh installs it)");
            return false;
        }
        QFile::remove(out);
        return run(tool("osslsigncode"), {"sign", "-certs", path(signer + ".pem"), "-key",
                                          path(signer + ".key"), "-in", in, "-out", out});
    }
};

// The smallest Windows program the signing tool accepts: headers and one
// section holding a single return instruction.
inline QByteArray minimalWindowsProgram(char marker = 0)
{
    uchar p[0x400] = {};
    auto u16 = [&p](int at, quint16 v) { qToLittleEndian(v, p + at); };
    auto u32 = [&p](int at, quint32 v) { qToLittleEndian(v, p + at); };
    p[0] = 'M';
    p[1] = 'Z';
    u32(60, 64);                 // where the PE header starts
    memcpy(p + 64, "PE\0\0", 4); // signature
    u16(68, 0x14c);              // i386
    u16(70, 1);                  // one section
    u16(84, 224);                // optional header size
    u16(86, 0x0102);             // executable, 32-bit
    const int opt = 88;          // optional header
    u16(opt, 0x10b);             // PE32
    u32(opt + 16, 0x1000);       // entry point
    u32(opt + 28, 0x400000);     // image base
    u32(opt + 32, 0x1000);       // section alignment
    u32(opt + 36, 0x200);        // file alignment
    u16(opt + 40, 4);            // OS version
    u16(opt + 48, 4);            // subsystem version
    u32(opt + 56, 0x2000);       // image size
    u32(opt + 60, 0x200);        // headers size
    u16(opt + 68, 3);            // console subsystem
    u32(opt + 92, 16);           // data directories
    const int sec = opt + 224;   // section table
    memcpy(p + sec, ".text\0\0\0", 8);
    u32(sec + 8, 0x200);       // virtual size
    u32(sec + 12, 0x1000);     // virtual address
    u32(sec + 16, 0x200);      // raw size
    u32(sec + 20, 0x200);      // raw offset
    u32(sec + 36, 0x60000020); // code, execute, read
    p[0x200] = 0xc3;           // ret
    p[0x201] = uchar(marker);
    return QByteArray(reinterpret_cast<const char*>(p), sizeof p);
}

// Trusts the test authority for TLS in this process only, for as long as it
// lives (the previous default configuration comes back).
class TrustTestAuthority
{
public:
    explicit TrustTestAuthority(const QSslCertificate& ca)
        : previous(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration config = previous;
        config.setCaCertificates({ca});
        QSslConfiguration::setDefaultConfiguration(config);
    }
    ~TrustTestAuthority() { QSslConfiguration::setDefaultConfiguration(previous); }
    TrustTestAuthority(const TrustTestAuthority&) = delete;
    TrustTestAuthority& operator=(const TrustTestAuthority&) = delete;

private:
    QSslConfiguration previous;
};
