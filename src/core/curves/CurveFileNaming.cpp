#include "core/curves/CurveFileNaming.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool isForbidden(QChar c)
{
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

QString canonicalDir(const QString& dir)
{
    const QFileInfo info(dir);
    const QString canonical = info.canonicalFilePath();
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
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out[out.size() - 1] = QLatin1Char('_');
    if (out.isEmpty())
        out = QStringLiteral("_");
    if (isDeviceName(out))
        out.prepend(QLatin1Char('_'));
    return out;
}

QString curveDataFilePath(const QString& type, const QString& name)
{
    const QString folder = folderFor(type);
    if (folder.isEmpty())
        return QString();
    return QStringLiteral("./") + folder + QLatin1Char('/') + curveFileNameFor(name) + QStringLiteral(".csv");
}

bool isProgramCurveDataFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString dir = canonicalDir(info.absolutePath());
    return dir == canonicalDir(QStringLiteral("Frequency")) || dir == canonicalDir(QStringLiteral("Target"));
}
