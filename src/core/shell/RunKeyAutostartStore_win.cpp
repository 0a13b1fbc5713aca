/*
 * Turning the entry on makes a shortcut beside the program when none is there and writes the Run
 * value that starts it; turning it off removes only the value. The entry counts as enabled
 * whenever the value exists, whatever it holds.
 */
#include "core/shell/RunKeyAutostartStore_win.h"

#include "core/shell/RunKeyRules.h"

#include <QFile>
#include <QSettings>

RunKeyAutostartStore::RunKeyAutostartStore(const QString& appName) : AutostartStore(appName) {}

bool RunKeyAutostartStore::setEnabled(bool on)
{
    QSettings runKey(QString::fromLatin1(RunKeyRules::runKey), QSettings::NativeFormat);
    if (on) {
        const QString shortcut = RunKeyRules::shortcutPath(programPath());
        // A file already there is left as it is, whatever it points to.
        if (!QFile::exists(shortcut))
            QFile::link(programPath(), shortcut);
        runKey.setValue(appName(), RunKeyRules::runValue(shortcut));
    } else {
        // The shortcut stays.
        runKey.remove(appName());
    }
    runKey.sync();
    return runKey.status() == QSettings::NoError;
}

bool RunKeyAutostartStore::isEnabled() const
{
    QSettings runKey(QString::fromLatin1(RunKeyRules::runKey), QSettings::NativeFormat);
    return runKey.contains(appName());
}
