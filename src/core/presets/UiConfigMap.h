#pragma once

#include <QMap>
#include <QString>

// Channel mode of every local configuration row: 0 "L+R", 1 "L/R".
extern QMap<int, int> uiConfigMap;

// "./Workspace_Config/ui_config.txt": one "key:value" line per entry, keys ascending.
extern const QString uiConfigFilePath;

void loadUiConfig();
bool saveUiConfig();
void setConfig(int key, int value);
void removeConfig(int key);
int getConfig(int key);

// The file's bytes for the current map.
QByteArray uiConfigText();
