#include "core/shell/XdgAutostartStore.h"

#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The escapes of a desktop entry's string values, the last step of writing
// one (and the first of reading it back).
QString escapeString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QLatin1String("\\s"));
    return out;
}

} // namespace

XdgAutostartStore::XdgAutostartStore(const QString& appName)
    : AutostartStore(appName), folder(QDir::currentPath())
{}

QString XdgAutostartStore::autostartFolder()
{
    // A relative value is invalid and ignored, as an unset one.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QLatin1String("/.config");
    return config + QLatin1String("/autostart");
}

QString XdgAutostartStore::entryPath() const
{
    return autostartFolder() + QLatin1Char('/') + appName() + QLatin1String(".desktop");
}

QString XdgAutostartStore::execValue(const QString& programPath)
{
    // Quoted, so blanks and the shell's characters stay in the one argument;
    // inside the quotes ", `, $ and \ take a backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1String("\" --autostart");
    // A lone % would start a field code.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return escapeString(quoted);
}

QByteArray XdgAutostartStore::entryBytes() const
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QLatin1String("Name=") + escapeString(appName()) + QLatin1Char('\n');
    text += QLatin1String("Exec=") + execValue(programPath()) + QLatin1Char('\n');
    text += QLatin1String("Path=") + escapeString(folder) + QLatin1Char('\n');
    return text.toUtf8();
}

bool XdgAutostartStore::setEnabled(bool on)
{
    const QString path = entryPath();
    if (!on) {
        if (QFile::exists(path) && !QFile::remove(path))
            qWarning().noquote() << "Cannot remove the autostart entry" << path;
        return !QFile::exists(path);
    }
    if (!QDir().mkpath(autostartFolder())) {
        qWarning().noquote() << "Cannot create the autostart folder" << autostartFolder();
        return false;
    }
    // Written at every start: an entry that already reads the same is left
    // alone, so a start does not wait for the disk. Never held: turning the
    // entry off removes the file at once, which a held write would undo.
    const QByteArray bytes = entryBytes();
    QByteArray present;
    if (SafeFile::readOrKeepAside(path, &present, false) == SafeFile::Found::Read && present == bytes)
        return true;
    return SafeFile::writeAllNow(path, bytes, false);
}

bool XdgAutostartStore::isEnabled() const
{
    return QFileInfo(entryPath()).isFile();
}
