#pragma once

#include "core/update/InstallerLauncher.h"

// The system's detached start (QProcess::startDetached with a program and an
// argument list).
class DetachedInstallerLauncher : public InstallerLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};
