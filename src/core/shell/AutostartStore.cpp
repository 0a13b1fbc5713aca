#include "core/shell/AutostartStore.h"

#include "core/shell/XdgAutostartStore.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "core/shell/RunKeyAutostartStore.h"
#endif

AutostartStore::AutostartStore(const QString& appName)
    : name(appName), program(QCoreApplication::applicationFilePath())
{}

AutostartStore::~AutostartStore() = default;

std::unique_ptr<AutostartStore> AutostartStore::forThisPlatform(const QString& appName)
{
#ifdef Q_OS_WIN
    return std::make_unique<RunKeyAutostartStore>(appName);
#else
    return std::make_unique<XdgAutostartStore>(appName);
#endif
}
