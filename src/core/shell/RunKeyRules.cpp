#include "core/shell/RunKeyRules.h"

#include <QDir>

namespace RunKeyRules {

const char* const runKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

QString shortcutPath(const QString& programPath)
{
    QString path = programPath;
    return path.replace(QLatin1String(".exe"), QLatin1String(".lnk"), Qt::CaseSensitive);
}

QString runValue(const QString& shortcutPath)
{
    // Native separators are backslashes only on Windows; the replace makes
    // the value the same wherever it is formed.
    QString value = QStringLiteral("\"%1\" --autostart").arg(QDir::toNativeSeparators(shortcutPath));
    return value.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace RunKeyRules
