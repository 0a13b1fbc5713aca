// One full band-panel refresh (config_update_ui) and one response redraw
// (refreshResponseCurves, chart series included), averaged over many runs
// on an offscreen main window. Usage: bench_mainwindow_redraw [runs]
#include "core/model/BandTables.h"
#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/CustomComboBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

template <class F> double averageMs(int runs, F&& f)
{
    f(); // warm-up
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < runs; ++i)
        f();
    return clock.nsecsElapsed() / 1e6 / runs;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 200;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // the window registers the program for log-in starts: keep that out of the real home
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    for (const char* name : {"Workspace_Config", "Target", "Frequency"})
        QDir::current().mkdir(QString::fromLatin1(name));

    // every layer shown, six bands in use: the heaviest redraw
    SystemSettings::Combined_Mark = true;
    SystemSettings::Each_Mark = true;
    SystemSettings::Filtered_Mark = true;
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    for (int band = 1; band <= 6; ++band) {
        EQ_L[band]->status = 1;
        EQ_L[band]->center_frequency = 100 * band * band;
        EQ_L[band]->gain = band % 2 ? 3.0 : -4.5;
        EQ_L[band]->q = 1.2;
    }
    w.channelModeCombo->setCurrentIndex(0);
    w.each_EQ_num = 3;

    const double refresh = averageMs(runs, [&] { w.config_update_ui(); });
    const double redraw = averageMs(runs * 5, [&] {
        EQ_L[3]->gain = EQ_L[3]->gain > 0 ? -2.0 : 2.0;
        w.refreshResponseCurves();
    });
    std::printf("full band-panel refresh: %7.3f ms (%d runs)\n", refresh, runs);
    std::printf("response redraw:         %7.3f ms (%d runs)\n", redraw, runs * 5);
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
