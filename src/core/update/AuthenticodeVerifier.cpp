/*
 * Runs osslsigncode's verify on an installer, pinned to one leaf certificate, and turns every way
 * the check can fail into a rejection with a logged reason. The signer's form is checked first,
 * the tool is found on the PATH when none is given, and only a normal exit with code 0 counts as
 * valid. identityOfCertificate() gives a certificate's identity in the same "sha256:<hex>" form
 * the signer must take.
 */
#include "core/update/AuthenticodeVerifier.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStandardPaths>

AuthenticodeVerifier::AuthenticodeVerifier(const QString& signerIdentity, const QString& caFile,
                                           const QString& tool)
    : m_signer(signerIdentity.trimmed()), m_caFile(caFile), m_tool(tool)
{}

QString AuthenticodeVerifier::identityOfCertificate(const QByteArray& certificate)
{
    // PEM is tried first, then DER. Only the first certificate of a bundle counts, and data that
    // reads as neither gives an empty identity, which verify() then rejects.
    QList<QSslCertificate> certs = QSslCertificate::fromData(certificate, QSsl::Pem);
    if (certs.isEmpty())
        certs = QSslCertificate::fromData(certificate, QSsl::Der);
    if (certs.isEmpty())
        return QString();
    return QStringLiteral("sha256:") +
           QString::fromLatin1(certs.first().digest(QCryptographicHash::Sha256).toHex());
}

bool AuthenticodeVerifier::verify(const QString& installerPath, QString* reason)
{
    auto reject = [reason](const QString& why) {
        if (reason)
            *reason = why;
        qDebug().noquote() << "Signature check:" << why;
        return false;
    };

    // The signer must be exactly "sha256:" and 64 hex digits, so an empty or mistyped signer stops
    // the check before any tool runs.
    static const QRegularExpression identityForm(QStringLiteral("^sha256:[0-9A-Fa-f]{64}$"));
    if (!identityForm.match(m_signer).hasMatch())
        return reject(QStringLiteral("no trusted signer configured"));
    const QString tool =
        m_tool.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("osslsigncode")) : m_tool;
    if (tool.isEmpty() || !QFileInfo(tool).isExecutable())
        return reject(QStringLiteral("no signature verifier available"));
    if (!QFileInfo(installerPath).isFile())
        return reject(QStringLiteral("installer missing"));

    QStringList args{QStringLiteral("verify"), QStringLiteral("-in"), installerPath,
                     QStringLiteral("-require-leaf-hash"), m_signer.toLower()};
    if (!m_caFile.isEmpty())
        args << QStringLiteral("-CAfile") << m_caFile;

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, args, QIODevice::ReadOnly);
    if (!process.waitForStarted(10000))
        return reject(QStringLiteral("verifier did not start: ") + process.errorString());
    // A tool that hangs is killed and given up to 5 s more to end before the QProcess goes out of
    // scope.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return reject(QStringLiteral("verifier did not finish"));
    }
    const QByteArray output = process.readAll();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Output is merged, so the last line of stdout and stderr together becomes the reason;
        // empty output reads "signature rejected ()".
        const QList<QByteArray> lines = output.trimmed().split('\n');
        return reject(QStringLiteral("signature rejected (%1)")
                          .arg(QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.last())));
    }
    if (reason)
        reason->clear();
    return true;
}
