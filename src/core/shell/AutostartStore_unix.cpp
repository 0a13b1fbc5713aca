/*
 * On Unix builds the log-in entry is an XdgAutostartStore for the application.
 */
#include "core/shell/AutostartStore.h"

#include "core/shell/XdgAutostartStore.h"

std::unique_ptr<AutostartStore> AutostartStore::forThisPlatform(const QString& appName)
{
    return std::make_unique<XdgAutostartStore>(appName);
}
