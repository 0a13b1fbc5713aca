// Time from process start to the main window shown (offscreen), and the
// resident memory afterwards. Runs in a fresh temporary working folder, as a
// first start does. Usage: bench_mainwindow_startup
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/AppFont.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

// Milliseconds since the process was started, from /proc (10 ms resolution).
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the record
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(fonts);
    if (gFont.loadFont(QStringLiteral(":ThirdPartyResources/fonts/SourceHanSansCN-Bold.ttf"))) {
        gFont.save();
        gFont.setPointSize(9);
        QApplication::setFont(gFont.font());
        gFont.restore();
    }

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // the window registers the program for log-in starts: keep that out of the real home
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    for (const char* name : {"Workspace_Config", "Target", "Frequency"})
        QDir::current().mkdir(QString::fromLatin1(name));

    QElapsedTimer construction;
    construction.start();
    MainWindow w;
    const double constructMs = construction.nsecsElapsed() / 1e6;
    w.show();
    QCoreApplication::processEvents();
    const double shownMs = sinceMain.nsecsElapsed() / 1e6;
    const double fromProcessStart = msSinceProcessStart();

    std::printf("main() to window shown:      %8.1f ms\n", shownMs);
    std::printf("process start to shown:      %8.1f ms (10 ms resolution)\n", fromProcessStart);
    std::printf("MainWindow constructor:      %8.1f ms\n", constructMs);
    std::printf("resident memory after start: %8.1f MB\n", residentKb() / 1024.0);
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
