/*
 * Reads the update manifest's JSON into UpdateManifest's string fields, and decides from two
 * version strings whether an update is offered.
 */
#include "core/update/UpdateManifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

ManifestStatus parseUpdateManifest(const QString& body, UpdateManifest& manifest)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    // The manifest is written only after the body parses as a JSON object; on SyntaxError or
    // NotObject it is left as it was.
    if (error.error != QJsonParseError::NoError)
        return ManifestStatus::SyntaxError;
    if (!document.isObject())
        return ManifestStatus::NotObject;

    // A missing or non-object series gives an empty object, and any missing or non-string key
    // gives an empty string, so the result is still Read, with empty fields.
    const QJsonObject series = document.object().value(QStringLiteral("Orvessa_Series")).toObject();
    auto text = [&series](const char* key) { return series.value(QLatin1String(key)).toString(); };
    manifest.LatestVerison = text("LatestVerison");
    manifest.Url = text("Url");
    manifest.UpdateTime = text("UpdateTime");
    manifest.ReleaseNoteCh = text("ReleaseNoteCh");
    manifest.ReleaseNoteEn = text("ReleaseNoteEn");
    manifest.HardwareFirmwareVersion = text("HardwareFirmwareVersion");
    manifest.FirmwareUrl = text("FirmwareUrl");
    manifest.HardwareFirmwareVersion_Brisal_Pre = text("HardwareFirmwareVersion_Brisal_Pre");
    manifest.FirmwareUrl_Brisal_Pre = text("FirmwareUrl_Brisal_Pre");
    return ManifestStatus::Read;
}

// Plain QString ordering, character by character: "2.0.1" against "2.0.2" gives true, and equal
// strings give false.
bool isUpdateAvailable(const QString& current, const QString& latest)
{
    // Released versions have always been ordered this way; the server relies on it.
    return current < latest;
}
