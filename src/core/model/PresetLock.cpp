/*
 * Decides whether the selected configuration is a built-in device preset that may be applied but
 * not edited. The no-argument form feeds the shared flags deviceConfigSupported, biaozhi_name and
 * selectedDeviceConfigName into the testable form.
 */
#include "core/model/PresetLock.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"

#include <QStringList>

bool isPresetLocked(bool configSupported, const QString& kindMarker, const QString& deviceConfigName)
{
    // A model whose configurations the program edits locks nothing.
    if (configSupported)
        return false;
    if (kindMarker != QLatin1String("yyyy"))
        return false;
    static const QStringList builtInPresets{QStringLiteral("Dynamic"), QStringLiteral("Warm"),
                                            QStringLiteral("Airy"), QStringLiteral("Bass 2"),
                                            QStringLiteral("Bass 1")};
    return builtInPresets.contains(deviceConfigName, Qt::CaseSensitive);
}

bool isPresetLocked()
{
    return isPresetLocked(deviceConfigSupported, biaozhi_name, selectedDeviceConfigName);
}
