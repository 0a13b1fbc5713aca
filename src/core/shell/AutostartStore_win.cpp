/*
 * On Windows builds the log-in entry is a RunKeyAutostartStore under the user's Run key.
 */
#include "core/shell/AutostartStore.h"

#include "core/shell/RunKeyAutostartStore_win.h"

std::unique_ptr<AutostartStore> AutostartStore::forThisPlatform(const QString& appName)
{
    return std::make_unique<RunKeyAutostartStore>(appName);
}
