// The chart's work on an offscreen main window with six bands in use and the
// combined, band and filtered layers shown (ticked through their boxes after
// start-up): one full band-panel refresh (config_update_ui), one response
// redraw (refreshResponseCurves after a gain change: the combined, filtered
// and edited band's curves into their series), and the same redraw followed
// by the chart's repaint (events processed until the chart view has painted).
// Each series is checked to hold its curve before timing starts. The
// reference chart (bench/ReferenceChart.h) with the same layers is timed
// before and after, and the repainted redraw is given as a ratio to it.
// Usage: bench_mainwindow_redraw [calls per round]
#include "BenchKit.h"

#include "core/model/BandTables.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/CustomComboBox.h"
#include "support/MainWindowTestAccess.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const int perRound = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 200;
    const int rounds = 7;

    QTemporaryDir dir;
    benchkit::enterWorkingFolder(dir);

    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    // six bands in use, "L+R"
    for (int band = 1; band <= 6; ++band)
        *EQ_L[band] = BandRecord{1, FilterPeaking, 100 * band * band, band % 2 ? 3.0 : -4.5, 1.2};
    if (!benchkit::chooseBothChannels(w)) {
        std::fprintf(stderr, "the channel mode did not change to \"L+R\"\n");
        return 1;
    }
    w.config_update_ui();
    const benchkit::Layers all{true, true, true};
    benchkit::setLayers(w, all);
    MainWindowTestAccess::each_EQ_num(w) = 3;

    const QString wrong = benchkit::checkSeries(w, all);
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "the chart does not show what is measured: %s\n", qPrintable(wrong));
        return 1;
    }

    const QSize chartSize = MainWindowTestAccess::chartView(w)->size();
    const benchkit::Figures refBefore =
        benchkit::timeReferenceNotches(chartSize, 6, all, rounds, perRound, false);
    const auto flipGain = [] { EQ_L[3]->gain = EQ_L[3]->gain > 0 ? -2.0 : 2.0; };
    const benchkit::Figures refresh = benchkit::timeRounds(rounds, perRound, [&] { w.config_update_ui(); });
    const benchkit::Figures redraw = benchkit::timeRounds(rounds, perRound * 5, [&] {
        flipGain();
        w.responseChart()->refreshResponseCurves();
    });
    benchkit::PaintCounter painted(w);
    int missed = 0;
    const benchkit::Figures repainted = benchkit::timeRounds(rounds, perRound, [&] {
        flipGain();
        w.responseChart()->refreshResponseCurves();
        missed += painted.waitForPaint() ? 0 : 1;
    });

    const benchkit::Figures refAfter =
        benchkit::timeReferenceNotches(chartSize, 6, all, rounds, perRound, false);
    const QString after = benchkit::checkSeries(w, all);
    if (refBefore.median < 0 || refAfter.median < 0) {
        std::fprintf(stderr, "the reference chart was not painted after a notch\n");
        return 1;
    }
    if (!after.isEmpty() || missed > 0) {
        std::fprintf(stderr, "after the runs: %s; %d redraws not painted\n", qPrintable(after), missed);
        return 1;
    }
    std::printf("six bands, layers combined + each band + filtered, %d series points each\n",
                DisplayGridSize);
    benchkit::printFigures("full band-panel refresh", refresh, "us", rounds, perRound);
    benchkit::printFigures("response redraw (series only)", redraw, "us", rounds, perRound * 5);
    benchkit::printFigures("response redraw and chart repaint", repainted, "us", rounds, perRound);
    benchkit::printFigures("reference chart notch and repaint, before", refBefore, "us", rounds, perRound);
    benchkit::printFigures("reference chart notch and repaint, after", refAfter, "us", rounds, perRound);
    benchkit::Figures ref = refBefore;
    ref.median = (refBefore.median + refAfter.median) / 2.0;
    benchkit::printRatio("redraw and repaint", repainted, ref);
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
