// One notch of a band's gain knob end to end, on an offscreen main window:
// the wheel event, the knob's slot, the record, the field text, the chart
// series and the six "L+R" frames written to the emulated device. Reported
// with the combined curve only and with every band layer shown.
// Usage: bench_gainnotch [notches]
#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/kv_hid_new.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/CustomComboBox.h"
#include "support/EmulatedLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

#include <hidapi.h>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void notch(QWidget* knob, int direction)
{
    const QPointF at(knob->width() / 2.0, knob->height() / 2.0);
    QWheelEvent event(at, knob->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(knob, &event);
}

// Best of several batches, in microseconds per notch; `frames` gets the frames of the last batch.
double timeNotches(Balance1* knob, int notches, size_t* frames)
{
    kvemu::EmulatedDevice& device = kvemu::EmulatedDevice::instance();
    double best = 1e300;
    for (int round = 0; round < 10; ++round) {
        device.clearWritten();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < notches; ++i)
            notch(knob, (i / 8) % 2 == 0 ? 1 : -1); // up and down across a few dB
        best = std::min(best, clock.nsecsElapsed() / 1e3 / notches);
        *frames = device.writtenCount();
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const int notches = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 400;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // the window registers the program for log-in starts: keep that out of the real home
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    for (const char* name : {"Workspace_Config", "Target", "Frequency"})
        QDir::current().mkdir(QString::fromLatin1(name));

    SystemSettings::Combined_Mark = true; // the combined curve is drawn in both runs
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    connectThread->running = false;
    connectThread->wait();
    qInstallMessageHandler(dropMessage);

    if (!EmulatedLink::connectReady()) {
        std::fprintf(stderr, "the emulated device did not open\n");
        return 1;
    }

    // six bands on, "L+R", band 3 edited
    for (int band = 1; band <= 6; ++band)
        *EQ_L[band] = BandRecord{1, FilterPeaking, 100 * band * band, band % 2 ? 3.0 : -4.5, 1.2};
    w.channelModeCombo->setCurrentIndex(0);
    w.config_update_ui();
    QCoreApplication::processEvents();
    Balance1* knob = w.ui->gbox4_BL2;

    size_t frames = 0;
    const double plain = timeNotches(knob, notches, &frames);
    const size_t plainFrames = frames;
    w.on_checkBox_each_clicked(true);
    w.on_checkBox_combined_clicked(true);
    const double layered = timeNotches(knob, notches, &frames);

    std::printf(
        "gain knob notch, window to device, \"L+R\": %.1f us (combined curve), %.1f us (all band layers); "
        "%zu and %zu frames per %d notches\n",
        plain, layered, plainFrames, frames, notches);

    EmulatedLink::disconnect();
    return plainFrames == size_t(6) * notches && frames == size_t(6) * notches ? 0 : 1;
}
