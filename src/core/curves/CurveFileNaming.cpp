/*
 * Turns curve names into data-file paths under the Frequency and Target folders of the current
 * directory, and keeps new names from colliding with listed curves. Names are cleaned character by
 * character. New names are then checked against the shared curveFileTable filled by the curve
 * list, both by name and by the file path they would produce.
 */
#include "core/curves/CurveFileNaming.h"

#include "core/curves/CurveListFile.h"
#include "core/shell/PlatformFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool isForbidden(QChar c)
{
    // Forbidden here: control characters, DEL, both path separators and the other characters
    // Windows does not allow in file names.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    switch (c.unicode()) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

bool isDeviceName(const QString& name)
{
    static const QStringList devices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                        "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                        "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Only the part before the first dot counts, trimmed and compared without case, so "nul.a.b"
    // and "Com1 .csv" both match.
    const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed();
    return devices.contains(base, Qt::CaseInsensitive);
}

QString folderFor(const QString& type)
{
    if (type == QLatin1String("fre"))
        return QStringLiteral("Frequency");
    if (type == QLatin1String("tar"))
        return QStringLiteral("Target");
    return QString();
}

bool nameTaken(const QString& type, const QString& name)
{
    for (int i = 0; i < curveFileCount; ++i) {
        if (curveFileTable[i].type == type && curveFileTable[i].name == name)
            return true;
    }
    return false;
}

// Two names can map to one file ("a/b" and "a_b", or letter case on file
// systems that ignore it); a new copy must never replace a listed curve's data.
bool pathTaken(const QString& path)
{
    const Qt::CaseSensitivity cs = PlatformFile::fileNameCase();
    // cleanPath makes "./Frequency//a.csv" and "Frequency/a.csv" compare equal. Letter case
    // follows the platform's file-name rules.
    const QString wanted = QDir::cleanPath(path);
    for (int i = 0; i < curveFileCount; ++i) {
        if (QDir::cleanPath(curveFileTable[i].path).compare(wanted, cs) == 0)
            return true;
    }
    return false;
}

QString canonicalDir(const QString& dir)
{
    const QFileInfo info(dir);
    const QString canonical = info.canonicalFilePath();
    // A folder that does not exist has no canonical path, so its cleaned absolute path is compared
    // instead.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString curveFileNameFor(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += isForbidden(c) ? QChar('_') : c;
    // Leading dots would make "." and ".." (and hidden files); trailing dots
    // and blanks are dropped by some file systems.
    while (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    // Each loop replaces one character, after which the string starts or ends with '_'. So ".."
    // becomes "__", "name." becomes "name_", and "a. ." becomes "a. _".
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out[out.size() - 1] = QLatin1Char('_');
    if (out.isEmpty())
        out = QStringLiteral("_");
    // A device name gains a leading underscore, so "CON" becomes "_CON".
    if (isDeviceName(out))
        out.prepend(QLatin1Char('_'));
    return out;
}

QString curveDataFilePath(const QString& type, const QString& name)
{
    const QString folder = folderFor(type);
    if (folder.isEmpty())
        return QString();
    // The name is cleaned here, so any display name maps to a file directly inside the folder.
    return QStringLiteral("./") + folder + QLatin1Char('/') + curveFileNameFor(name) + QStringLiteral(".csv");
}

bool isProgramCurveDataFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString dir = canonicalDir(info.absolutePath());
    // Only the parent folder is compared, so "./Frequency/sub/x.csv" does not match. The string
    // comparison is case-sensitive.
    return dir == canonicalDir(QStringLiteral("Frequency")) || dir == canonicalDir(QStringLiteral("Target"));
}

QString uniqueCurveName(const QString& type, const QString& name)
{
    // With "x" and "x(1)" already listed, the outer loop gives "x(1)" and its inner pass gives
    // "x(1)(1)".
    QString candidate = name;
    for (int i = 0; i < curveFileCount; ++i) {
        if (curveFileTable[i].type != type || curveFileTable[i].name != candidate)
            continue;
        candidate += QStringLiteral("(1)");
        for (int j = 0; j < curveFileCount; ++j) {
            if (curveFileTable[j].type == type && curveFileTable[j].name == candidate)
                candidate += QStringLiteral("(1)");
        }
    }
    // This loop settles on a name that is free both as a name and as a file. For example, "a/b"
    // with "a_b" listed maps to the same file, so it becomes "a/b(1)".
    while (nameTaken(type, candidate) || pathTaken(curveDataFilePath(type, candidate)))
        candidate += QStringLiteral("(1)");
    return candidate;
}
