#pragma once

#include "core/shell/AutostartStore.h"

#include <QByteArray>

// The desktop's autostart folder ($XDG_CONFIG_HOME/autostart, else
// ~/.config/autostart) holds "<appName>.desktop", whose Exec starts the
// program with "--autostart" in the folder the program keeps its files in
// (the current folder unless set), so a log-in start finds the same settings
// and configurations.
class XdgAutostartStore : public AutostartStore
{
public:
    explicit XdgAutostartStore(const QString& appName);

    QString workingFolder() const { return folder; }
    void setWorkingFolder(const QString& path) { folder = path; }

    bool setEnabled(bool on) override;
    bool isEnabled() const override;

    static QString autostartFolder();
    QString entryPath() const;
    QByteArray entryBytes() const;

    // The Exec value for a program path: the path as one quoted argument,
    // then "--autostart", escaped for a desktop entry.
    static QString execValue(const QString& programPath);

private:
    QString folder;
};
