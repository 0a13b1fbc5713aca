/*
 * Defines the process-wide selection globals with their starting values and the fixed list of
 * built-in device preset names.
 */
#include "PresetSelection.h"

#include <QStringList>

int selectedConfigIndex = 0;
int preselectedRadioIndex = 0;
QString biaozhi_name = QStringLiteral("xxxx");
bool autoSaveEnabled = true;
QString deviceFamilyTag;
QString selectedDeviceConfigName;
bool deviceSelectFlag = false;

bool isBuiltInDevicePreset(const QString& name)
{
    // Built once on the first call; matching is exact and case-sensitive.
    static const QStringList presets{QStringLiteral("Bass 1"), QStringLiteral("Bass 2"), QStringLiteral("Airy"),
                                     QStringLiteral("Warm"), QStringLiteral("Dynamic")};
    return presets.contains(name);
}
