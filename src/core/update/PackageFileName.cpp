/*
 * Takes the package's file name from the address's last path segment and falls back to one fixed
 * name for anything that could leave the folder or misname the file.
 */
#include "core/update/PackageFileName.h"

const QString fallbackPackageFileName = QStringLiteral("update.zip");

QString packageFileName(const QUrl& url)
{
    // The server decides the name; it must not decide the folder.
    const QString name = url.fileName(QUrl::FullyDecoded);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fallbackPackageFileName;
    for (const QChar c : name) {
        // The check runs after decoding, so a segment "a%2Fb.zip" decodes to "a/b.zip" and gets
        // the fallback.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return fallbackPackageFileName;
    }
    return name;
}
