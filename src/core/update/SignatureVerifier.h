#pragma once

#include <QString>

// Decides whether a downloaded installer may be started: its code signature must
// be valid and made by the expected signer. Anything that keeps the check from
// running counts as a rejection.
class SignatureVerifier
{
public:
    virtual ~SignatureVerifier() = default;
    // True only for a valid signature by the trusted signer; otherwise false with
    // a short reason for the log.
    virtual bool verify(const QString& installerPath, QString* reason) = 0;
};
