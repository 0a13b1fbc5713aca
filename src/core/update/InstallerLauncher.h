#pragma once

#include <QString>
#include <QStringList>

// Starts the verified installer as a process of its own, which outlives the
// program. The program and its arguments are handed over as they are: nothing
// is parsed as a command line.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;
    // True only when the process really started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};
