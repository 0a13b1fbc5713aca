// One notch of a band's gain knob end to end, on an offscreen main window with
// six bands in use, "L+R": the wheel event, the knob's slot, the record, the
// field text, the chart series and the six frames written to the emulated
// device. Three variants: the combined curve only; the combined, band and
// filtered layers; and the same layers with the chart's repaint (events
// processed until the chart view has painted). The layers are ticked through
// their boxes after start-up, and each variant checks that the series hold
// their curves and that every notch wrote its frames. The reference chart
// (bench/ReferenceChart.h) with the same layers is timed before and after the
// program's variants, and the repainted variant is given as a ratio to it.
// Usage: bench_gainnotch [notches per round]
#include "BenchKit.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/model/BandTables.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/CustomComboBox.h"
#include "support/EmulatedLink.h"
#include "support/MainWindowTestAccess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const int perRound = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 400;
    const int rounds = 7;

    QTemporaryDir dir;
    benchkit::enterWorkingFolder(dir);

    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    if (!benchkit::prepareNotchWindow(w, 6))
        return 1;
    kvemu::EmulatedDevice& device = EmulatedLink::device();
    QCoreApplication::processEvents();
    Balance1* knob = MainWindowTestAccess::ui(w)->bandRow(3).gainKnob;
    benchkit::PaintCounter painted(w);

    struct Variant
    {
        const char* name;
        benchkit::Layers layers;
        bool repaint;
    };
    const Variant variants[] = {
        {"gain notch, combined curve", {true, false, false}, false},
        {"gain notch, combined + each band + filtered", {true, true, true}, false},
        {"gain notch, all those layers and the repaint", {true, true, true}, true},
    };
    const benchkit::Layers all{true, true, true};
    const QSize chartSize = MainWindowTestAccess::chartView(w)->size();
    const int refPerRound = std::max(1, perRound / 4);
    const benchkit::Figures refBefore =
        benchkit::timeReferenceNotches(chartSize, 6, all, rounds, refPerRound, false);
    benchkit::Figures repainted;
    int failures = 0;
    for (const Variant& v : variants) {
        // The knob swings from 0 dB up and back, clear of its end stops (a
        // notch there changes nothing and draws nothing).
        EQ_L[3]->gain = 0.0;
        w.config_update_ui();
        benchkit::setLayers(w, v.layers);
        size_t frames = 0;
        int missed = 0;
        int i = 0;
        device.clearWritten();
        const benchkit::Figures f = benchkit::timeRounds(rounds, perRound, [&] {
            benchkit::wheelNotch(knob, (i++ / 8) % 2 == 0 ? 1 : -1); // up and down across a few dB
            if (v.repaint)
                missed += painted.waitForPaint() ? 0 : 1;
        });
        frames = device.writtenCount();
        const int notches = rounds * perRound + 1;
        const QString wrong = benchkit::checkSeries(w, v.layers);
        if (!wrong.isEmpty() || missed > 0 || frames != size_t(6) * size_t(notches)) {
            std::fprintf(stderr, "%s: %s; %d notches not painted; %zu frames for %d notches\n", v.name,
                         qPrintable(wrong), missed, frames, notches);
            ++failures;
        }
        benchkit::printFigures(v.name, f, "us", rounds, perRound);
        if (v.repaint)
            repainted = f;
    }
    const benchkit::Figures refAfter =
        benchkit::timeReferenceNotches(chartSize, 6, all, rounds, refPerRound, false);
    benchkit::printFigures("reference chart notch and repaint, before", refBefore, "us", rounds, refPerRound);
    benchkit::printFigures("reference chart notch and repaint, after", refAfter, "us", rounds, refPerRound);
    benchkit::Figures ref = refBefore;
    ref.median = (refBefore.median + refAfter.median) / 2.0;
    benchkit::printRatio("layers and the repaint", repainted, ref);
    if (refBefore.median < 0 || refAfter.median < 0) {
        std::fprintf(stderr, "the reference chart was not painted after a notch\n");
        ++failures;
    }

    EmulatedLink::disconnect();
    return failures == 0 ? 0 : 1;
}
