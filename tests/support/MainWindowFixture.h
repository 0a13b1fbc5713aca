#pragma once

#include "core/model/DeviceState.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/MainWindow.h"
#include "support/DeviceThreads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <memory>

// What the program's start does before it builds the main window: the working
// folders in the current directory, and (for tests) a settings file with the
// language to start in.
inline void prepareWorkingFolder()
{
    for (const char* name : {"Workspace_Config", "Target", "Frequency"})
        QDir::current().mkpath(QString::fromLatin1(name));
}

inline void writeSettingsWithLanguage(int language)
{
    prepareWorkingFolder();
    SystemSettings::setLanguage(language);
    saveSystemSettings();
}

// Removes everything the program wrote, so the next window starts fresh.
inline void clearWorkingFolder()
{
    QDir here = QDir::current();
    for (const QString& entry : here.entryList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
        QFileInfo info(here.filePath(entry));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

// A shown main window on a cleared folder and fresh device state, with the
// settings in `language` and, when given, `channelModes` as the stored
// channel-mode map.
inline std::unique_ptr<MainWindow> startFreshWindow(int language,
                                                    const QByteArray& channelModes = QByteArray())
{
    clearWorkingFolder();
    DeviceState::resetAll();
    uiConfigMap.clear(); // read once per process by the program
    writeSettingsWithLanguage(language);
    if (!channelModes.isNull()) {
        QFile map(QStringLiteral("Workspace_Config/ui_config.txt"));
        map.open(QIODevice::WriteOnly);
        map.write(channelModes);
    }
    auto window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// A shown main window started as the program starts it: fresh device state and
// a settings file in the given language. Nothing queued has run yet when start()
// returns (the polling thread's report of an open device, for one). stop() (and
// the destructor) closes the
// window, ends the device threads the window started and unplugs the emulated
// device, so a test that fails half-way leaves no thread reading a device.
class MainWindowFixture
{
public:
    std::unique_ptr<MainWindow> w;

    void start(int language = 1)
    {
        Q_INIT_RESOURCE(resources);
        DeviceState::resetAll();
        writeSettingsWithLanguage(language);
        w = std::make_unique<MainWindow>();
        w->show();
    }

    void stop()
    {
        w.reset();
        endDeviceThreads(connectThread, hidReceiver);
    }

    MainWindowFixture() = default;
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;
    ~MainWindowFixture() { stop(); }
};
