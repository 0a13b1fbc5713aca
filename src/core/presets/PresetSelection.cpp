#include "core/presets/PresetSelection.h"

#include <QStringList>

bool deviceSelectFlag = false;

void setDeviceSelectFlag(bool on)
{
    deviceSelectFlag = on;
}

bool isBuiltInDevicePreset(const QString& name)
{
    static const QStringList presets{QStringLiteral("Bass 1"), QStringLiteral("Bass 2"),
                                     QStringLiteral("Airy"), QStringLiteral("Warm"),
                                     QStringLiteral("Dynamic")};
    return presets.contains(name);
}
