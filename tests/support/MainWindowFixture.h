#pragma once

#include "core/shell/SystemSettings.h"

#include <QDir>
#include <QString>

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
    SystemSettings::Language = language;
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
