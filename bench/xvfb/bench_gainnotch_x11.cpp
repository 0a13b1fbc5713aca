// One notch of band 3's gain knob on a real X screen (run it under Xvfb),
// counted as the CPU time of this process per notch, the repaint included:
// after each notch the events are processed until the chart view has painted
// (or, with no curve shown, until nothing is left to do). Ten bands in use,
// "L+R"; three cases: no curve shown, the combined curve only, and every
// computed layer (combined, each band, filtered). The reference chart with
// the same ten bands and layers is timed the same way before and after the
// program's cases; the last case is given as a ratio to it.
// Usage: xvfb-run -a -s "-screen 0 1600x1000x24" bench_gainnotch_x11 [notches per round]
#include "BenchKit.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/model/BandTables.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance1.h"
#include "support/EmulatedLink.h"
#include "support/MainWindowTestAccess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

namespace {

// Lets the window settle: events until a quiet 200 ms.
void settle()
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "no X display: run it under Xvfb (xvfb-run -a ...)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const int perRound = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100;
    const int rounds = 7;
    const int bands = 10;

    QTemporaryDir dir;
    benchkit::enterWorkingFolder(dir);

    MainWindow w;
    w.show();
    settle();
    if (!benchkit::prepareNotchWindow(w, bands))
        return 1;
    kvemu::EmulatedDevice& device = EmulatedLink::device();
    settle();
    Balance1* knob = MainWindowTestAccess::ui(w)->bandRow(3).gainKnob;
    benchkit::PaintCounter painted(w);

    struct Variant
    {
        const char* name;
        benchkit::Layers layers;
        bool chartPaints;
    };
    const Variant variants[] = {
        {"CPU per notch, no curve shown", {false, false, false}, false},
        {"CPU per notch, 10 bands, combined curve only", {true, false, false}, true},
        {"CPU per notch, 10 bands, every layer shown", {true, true, true}, true},
    };
    const benchkit::Layers all{true, true, true};
    const QSize chartSize = MainWindowTestAccess::chartView(w)->size();
    const benchkit::Figures refBefore =
        benchkit::timeReferenceNotches(chartSize, bands, all, rounds, perRound, true);
    settle();
    benchkit::Figures everyLayer;
    int failures = 0;
    for (const Variant& v : variants) {
        // The knob swings from 0 dB up and back, clear of its end stops (a
        // notch there changes nothing and draws nothing).
        EQ_L[3]->gain = 0.0;
        w.config_update_ui();
        benchkit::setLayers(w, v.layers);
        settle();
        int missed = 0;
        int i = 0;
        device.clearWritten();
        const benchkit::Figures f = benchkit::cpuRounds(rounds, perRound, [&] {
            benchkit::wheelNotch(knob, (i++ / 8) % 2 == 0 ? 1 : -1); // up and down across a few dB
            if (v.chartPaints)
                missed += painted.waitForPaint() ? 0 : 1;
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        });
        const size_t frames = device.writtenCount();
        const int notches = rounds * perRound + 1;
        const QString wrong = benchkit::checkSeries(w, v.layers);
        if (!wrong.isEmpty() || missed > 0 || frames != size_t(6) * size_t(notches)) {
            std::fprintf(stderr, "%s: %s; %d notches not painted; %zu frames for %d notches\n", v.name,
                         qPrintable(wrong), missed, frames, notches);
            ++failures;
        }
        benchkit::printFigures(v.name, f, "us", rounds, perRound);
        everyLayer = f;
    }
    const benchkit::Figures refAfter =
        benchkit::timeReferenceNotches(chartSize, bands, all, rounds, perRound, true);
    benchkit::printFigures("reference chart, CPU per notch, before", refBefore, "us", rounds, perRound);
    benchkit::printFigures("reference chart, CPU per notch, after", refAfter, "us", rounds, perRound);
    benchkit::Figures ref = refBefore;
    ref.median = (refBefore.median + refAfter.median) / 2.0;
    benchkit::printRatio("every layer shown", everyLayer, ref);
    if (refBefore.median < 0 || refAfter.median < 0) {
        std::fprintf(stderr, "the reference chart was not painted after a notch\n");
        ++failures;
    }

    EmulatedLink::disconnect();
    return failures == 0 ? 0 : 1;
}
