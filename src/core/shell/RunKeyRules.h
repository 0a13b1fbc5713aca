#pragma once

#include <QString>

// How the Windows log-in entry is formed: a value under the current user's
// Run key that starts a shortcut beside the program. Pure, so they hold (and
// are checked) on every platform.
namespace RunKeyRules {

// "HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run"
extern const char* const runKey;

// The shortcut's path: every ".exe" in the program path becomes ".lnk"
// (case-sensitive, so "X.EXE" stays the program itself).
QString shortcutPath(const QString& programPath);

// The value's data: the path in double quotes with backslashes, then
// " --autostart".
QString runValue(const QString& shortcutPath);

} // namespace RunKeyRules
