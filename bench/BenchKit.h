#pragma once

// What the window benchmarks share: a fresh working folder, the chart layers
// turned on through their boxes, a check that the series really hold the
// curves, a way to wait for the chart to be painted, the figures of a set of
// timed rounds (wall or process CPU time), and the reference chart timed the
// same way.

#include "core/device/ConnectThread.h"
#include "core/model/BandTables.h"
#include "core/model/FilterMath.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/ModalSeam.h"
#include "support/EmulatedLink.h"
#include "support/MainWindowTestAccess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtCharts/QChartView>
#include <QtCharts/QSplineSeries>

#include "ReferenceChart.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace benchkit {

// The program keeps its files in the current directory; a benchmark runs in
// a temporary one, as a first start does, and keeps the log-in entry the
// window writes out of the real home.
inline void enterWorkingFolder(const QTemporaryDir& dir)
{
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    for (const char* name : {"Workspace_Config", "Target", "Frequency"})
        QDir::current().mkdir(QString::fromLatin1(name));
}

// Picks "L+R" on the channel-mode selector as a user does; the question
// whether the right channel's filters may go is answered OK. False if the
// selector does not show "L+R" afterwards.
inline bool chooseBothChannels(MainWindow& w)
{
    ModalSeam::DialogHook previous = ModalSeam::setDialogHook([](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            dialog->reject();
        return dialog->result();
    });
    MainWindowTestAccess::channelModeCombo(w)->setCurrentIndex(0);
    ModalSeam::setDialogHook(std::move(previous));
    QCoreApplication::processEvents();
    return MainWindowTestAccess::channelModeCombo(w)->currentText() == QLatin1String("L+R");
}

inline void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// One wheel notch on a knob, as a mouse wheel sends it.
inline void wheelNotch(QWidget* knob, int direction)
{
    const QPointF at(knob->width() / 2.0, knob->height() / 2.0);
    QWheelEvent event(at, knob->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(knob, &event);
}

// A shown window on the emulated device, its polling stopped and the log
// quiet, with bands 1..`bands` in use and "L+R"; the panel refreshed. False,
// said on stderr, when that cannot be set up.
inline bool prepareNotchWindow(MainWindow& w, int bands)
{
    connectThread->setRunning(false);
    connectThread->wait();
    qInstallMessageHandler(dropMessage);
    if (!EmulatedLink::connectReady()) {
        std::fprintf(stderr, "the emulated device did not open\n");
        return false;
    }
    for (int band = 1; band <= bands; ++band)
        *EQ_L[band] = BandRecord{1, FilterPeaking, 100 * band * band, band % 2 ? 3.0 : -4.5, 1.2};
    if (!chooseBothChannels(w)) {
        std::fprintf(stderr, "the channel mode did not change to \"L+R\"\n");
        return false;
    }
    w.config_update_ui();
    return true;
}

// The layers of the chart a benchmark draws.
struct Layers
{
    bool combined = true;  // "Combined Filter": the combined response
    bool each = false;     // each band's own curve
    bool filtered = false; // "Filtered FR": the source corrected by the filters
};

// Ticks or clears the layer boxes as a user does (a click each: pressed,
// released, clicked, toggled), leaving alone the ones already right. The
// window's start-up set them from its settings file, so this comes after it.
inline void setLayers(MainWindow& w, const Layers& layers)
{
    const std::pair<CustomCheckBox*, bool> boxes[] = {
        {MainWindowTestAccess::ui(w)->checkBox_EQ, layers.combined},
        {MainWindowTestAccess::ui(w)->checkBox_each, layers.each},
        {MainWindowTestAccess::ui(w)->checkBox_combined, layers.filtered},
    };
    for (const auto& box : boxes) {
        if (box.first->isChecked() != box.second)
            box.first->click();
    }
    QCoreApplication::processEvents();
}

// Empty when every layer that should show holds a curve of the whole display
// grid (and every other one holds none); else what is wrong.
inline QString checkSeries(MainWindow& w, const Layers& layers)
{
    QStringList wrong;
    const auto expect = [&](int series, bool shown, const char* name) {
        const int points = w.responseChart()->series(series)->count();
        const int wanted = shown ? DisplayGridSize : 0;
        if (points != wanted)
            wrong << QStringLiteral("%1: %2 points, not %3").arg(QLatin1String(name)).arg(points).arg(wanted);
    };
    if (MainWindowTestAccess::combinedShown(w) != layers.combined ||
        MainWindowTestAccess::eachShown(w) != layers.each ||
        MainWindowTestAccess::filteredShown(w) != layers.filtered)
        wrong << QStringLiteral("the window's layer marks differ from the boxes");
    expect(ResponseChart::CombinedSeries, layers.combined, "combined");
    expect(ResponseChart::FilteredSeries, layers.filtered, "filtered");
    const BandTable& table = EQ_L;
    for (int band = 1; band <= BandCount; ++band) {
        const QByteArray name = QByteArray("band ") + QByteArray::number(band);
        expect(ResponseChart::FirstBandSeries + band - 1, layers.each && table[band]->status == 1,
               name.constData());
    }
    return wrong.join(QStringLiteral("; "));
}

// Counts the paint events of the chart's viewport.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(MainWindow& w) : PaintCounter(MainWindowTestAccess::chartView(w)->viewport()) {}
    explicit PaintCounter(QWidget* chartViewport) : viewport(chartViewport)
    {
        viewport->installEventFilter(this);
    }
    ~PaintCounter() override { viewport->removeEventFilter(this); }

    int paints = 0;

    // Runs the event loop until the chart has been painted once more (at most
    // a second); false if it was not.
    bool waitForPaint()
    {
        const int before = paints;
        QElapsedTimer clock;
        clock.start();
        while (paints == before && clock.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return paints > before;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* viewport;
};

// Minimum, median and maximum of per-round figures.
struct Figures
{
    double min = 0, median = 0, max = 0;
};

inline Figures figuresOf(std::vector<double> rounds)
{
    std::sort(rounds.begin(), rounds.end());
    const size_t n = rounds.size();
    if (n == 0)
        return {};
    const double median = n % 2 ? rounds[n / 2] : (rounds[n / 2 - 1] + rounds[n / 2]) / 2.0;
    return {rounds.front(), median, rounds.back()};
}

inline void printFigures(const char* what, const Figures& f, const char* unit, int rounds, int perRound)
{
    std::printf("%-48s min %9.1f  median %9.1f  max %9.1f %s  (%d rounds of %d)\n", what, f.min, f.median,
                f.max, unit, rounds, perRound);
}

// Times `rounds` rounds of `perRound` calls of `step` (after one warm-up
// call); the figure of a round is its time per call in microseconds.
template <class F> Figures timeRounds(int rounds, int perRound, F&& step)
{
    step();
    std::vector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < perRound; ++i)
            step();
        perCall.push_back(clock.nsecsElapsed() / 1e3 / perRound);
    }
    return figuresOf(perCall);
}

// The CPU time this process has used (every thread), in microseconds.
inline double processCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// As timeRounds, counting the process's CPU time instead of the clock's.
template <class F> Figures cpuRounds(int rounds, int perRound, F&& step)
{
    step();
    std::vector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        const double start = processCpuUs();
        for (int i = 0; i < perRound; ++i)
            step();
        perCall.push_back((processCpuUs() - start) / perRound);
    }
    return figuresOf(perCall);
}

// The reference chart in a window of `size`, shown while it is timed: one
// notch and the events processed until its view has painted. Figures per
// notch in microseconds, of the clock or (cpu) of the process; -1 figures if
// a notch was not painted.
inline Figures timeReferenceNotches(const QSize& size, int bands, const Layers& layers, int rounds,
                                    int perRound, bool cpu)
{
    ReferenceChart reference(bands, layers.combined, layers.each, layers.filtered);
    reference.view->resize(size);
    reference.view->show();
    QCoreApplication::processEvents();
    PaintCounter painted(reference.view->viewport());
    painted.waitForPaint();
    int missed = 0;
    const auto step = [&] {
        reference.notch();
        missed += painted.waitForPaint() ? 0 : 1;
    };
    const Figures f = cpu ? cpuRounds(rounds, perRound, step) : timeRounds(rounds, perRound, step);
    reference.view->hide();
    QCoreApplication::processEvents();
    return missed == 0 ? f : Figures{-1, -1, -1};
}

inline void printRatio(const char* what, const Figures& program, const Figures& reference)
{
    if (reference.median <= 0)
        std::printf("%-48s (no reference figure)\n", what);
    else
        std::printf("%-48s %6.2f x the reference (medians)\n", what, program.median / reference.median);
}

} // namespace benchkit
