// What one notch of a band's gain knob costs below the widgets: the record
// change and the six frames of "L+R" written to the emulated device. The
// per-frame debug line goes to a handler that drops it, so the figure is the
// edit and the writes, not the terminal.
#include "EmulatedDevice.h"
#include "core/device/kv_hid_new.h"
#include "core/eq/BandEditor.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "support/EmulatedLink.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <hidapi.h>

namespace {

constexpr int Rounds = 25;     // timed batches; the best one is reported
constexpr int PerRound = 2000; // notches per batch

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main()
{
    qInstallMessageHandler(dropMessage);
    if (!EmulatedLink::connectReady()) {
        std::fprintf(stderr, "the emulated device did not open\n");
        return 1;
    }
    kvemu::EmulatedDevice& device = EmulatedLink::device();
    initCurrentBandTables();
    const ActiveBandTable active = activeBandTable(QStringLiteral("L+R"), false);

    double best = 1e300;
    size_t frames = 0;
    for (int round = 0; round < Rounds; ++round) {
        device.clearWritten();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < PerRound; ++i)
            BandEditor::gainKnobChanged(active, 3, ((i % 49) - 24) * 10); // -12..+12 dB in notches
        const auto stop = std::chrono::steady_clock::now();
        frames = device.writtenCount();
        best = std::min(best, std::chrono::duration<double, std::micro>(stop - start).count() / PerRound);
    }
    std::printf("gain knob notch, \"L+R\": %.2f us per notch (%zu frames per batch of %d, best of %d)\n",
                best, frames, PerRound, Rounds);
    EmulatedLink::disconnect();
    return frames == size_t(6) * PerRound ? 0 : 1;
}
