#pragma once

#include "core/update/SignatureVerifier.h"

#include <QString>

// Checks an installer's Authenticode signature with osslsigncode: the signature
// must match the file, chain up to a trusted authority and be made with the
// signer's certificate ("sha256:<hex of the certificate>"). Without the tool,
// without a signer, or when the tool fails or hangs, the installer is rejected.
class AuthenticodeVerifier : public SignatureVerifier
{
public:
    // tool empty: osslsigncode from the PATH. caFile empty: the tool's own
    // authorities (the system's).
    explicit AuthenticodeVerifier(const QString& signerIdentity, const QString& caFile = QString(),
                                  const QString& tool = QString());

    bool verify(const QString& installerPath, QString* reason) override;

    // The identity of a certificate (PEM or DER) in the form the verifier takes.
    static QString identityOfCertificate(const QByteArray& certificate);

    int timeoutMs = 60000;

private:
    QString m_signer;
    QString m_caFile;
    QString m_tool;
};
