#pragma once

#include <QString>

// Whether the selected configuration is a built-in device preset that may be
// applied but not edited: only on a model whose configurations the program
// does not edit, only for a device configuration, only for the five built-in
// names (exact, case-sensitive, untrimmed). The one place that knows the
// names: the band panel, the sample-rate report, the menus and the type
// slots all ask here.
bool isPresetLocked();
bool isPresetLocked(bool configSupported, const QString& kindMarker, const QString& deviceConfigName);
