/*
 * Starts the installer through QProcess::startDetached with no working folder given, and logs
 * whether it started along with its pid.
 */
#include "core/update/DetachedInstallerLauncher.h"

#include <QDebug>
#include <QProcess>

bool DetachedInstallerLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    qint64 pid = 0;
    const bool started = QProcess::startDetached(program, arguments, QString(), &pid);
    qDebug().noquote() << "Installer" << program << (started ? "started, pid" : "did not start") << pid;
    return started;
}
