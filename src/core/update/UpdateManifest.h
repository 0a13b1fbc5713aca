#pragma once

#include <QString>

// The download server's answer to the update check: the strings of its
// "Orvessa_Series" object. A missing key or a value that is not a string reads
// as empty.
struct UpdateManifest
{
    QString LatestVerison;
    QString Url;
    QString UpdateTime;
    QString ReleaseNoteCh;
    QString ReleaseNoteEn;
    QString HardwareFirmwareVersion;
    QString FirmwareUrl;
    QString HardwareFirmwareVersion_Brisal_Pre;
    QString FirmwareUrl_Brisal_Pre;
};

enum class ManifestStatus
{
    SyntaxError, // not JSON at all (an empty body included)
    NotObject,   // JSON, but its top level is no object: ignored
    Read,
};

// Reads the body of the server's answer into manifest (left untouched unless
// the result is Read).
ManifestStatus parseUpdateManifest(const QString& body, UpdateManifest& manifest);

// True when latest names a newer release than current. The server's version
// texts are compared as plain text, unit by unit: "V1.2" is newer than "V1.15",
// "V1.100" older, and an empty text never newer.
bool isUpdateAvailable(const QString& current, const QString& latest);
