/*
 * Stores the application name and starts the program path at the running executable's file.
 */
#include "core/shell/AutostartStore.h"

#include <QCoreApplication>

AutostartStore::AutostartStore(const QString& appName)
    : name(appName), program(QCoreApplication::applicationFilePath())
{}

AutostartStore::~AutostartStore() = default;
