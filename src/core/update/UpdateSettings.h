#pragma once

#include <QString>

// Where the program looks for updates and whom it trusts to sign an installer.
// Both come from the build (cache values KO_UPDATE_SERVER and KO_UPDATE_SIGNER);
// tests change them and put them back.
struct UpdateSettings
{
    // "https://host[:port]" of the download server; empty: no server, so no
    // automatic check is made and a manual one fails.
    static QString serverAddress;
    // The signing certificate an installer must carry: "sha256:" followed by the
    // hex SHA-256 of the certificate (DER). Empty: no installer is trusted.
    static QString signerIdentity;
    // A transfer with no data for this long is abandoned (milliseconds).
    static int transferTimeoutMs;
    // A package larger than unpacking would take is not downloaded (bytes),
    // nor one that is not whole after downloadDeadlineMs: a server that sends
    // without end, or a byte now and then, neither fills the disk nor holds
    // the update for ever.
    static qint64 maxPackageBytes;
    static int downloadDeadlineMs;
    // The update check's answer is a few hundred bytes; far more is refused.
    static qint64 maxManifestBytes;
    static int manifestDeadlineMs;
};
