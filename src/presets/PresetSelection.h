#pragma once

#include <QString>

// Which configuration is selected and what kind it is; process-wide, GUI thread only.

// 0..99 a local row, 100 + n device slot n.
extern int selectedConfigIndex;
// The selection before the last switch.
extern int preselectedRadioIndex;
// "xxxx" while a local configuration is active, "yyyy" while a device one is.
extern QString biaozhi_name;
// A switch writes the previous configuration back first; quitting writes everything.
extern bool autoSaveEnabled;
// "QAZWS" one-channel family, "ABCD" two-channel family, empty while unknown.
extern QString deviceFamilyTag;
// Name of the device configuration announced last.
extern QString selectedDeviceConfigName;
// Set only while a switch caused by the device's own report runs.
extern bool deviceSelectFlag;

constexpr int DeviceConfigIndexBase = 100;

// The built-in device presets, shown read-only on devices without named configurations.
bool isBuiltInDevicePreset(const QString& name);
