/*
 * Builds the register upload for a new import: Sa_eq_batch 1 opens it and Sa_eq_batch 0 closes it.
 * Between them come the preamp level and status for channel 1, then for channel 2, then each band
 * from 1 to BandCount for the left channel and then the right. The run is reserved to FrameCount
 * before the first append.
 */
#include "core/curves/FilterImportBatch.h"

#include "core/device/DeviceCommand.h"

namespace {

const RegisterOrder AllFive{1, 2, 3, 4, 5};

} // namespace

RegisterRun FilterImportBatch::frames(const BandTable& left, const BandTable& right)
{
    RegisterRun run;
    run.reserve(FrameCount);
    run.append(DeviceCommand::frame(DeviceCommand::Sa_eq_batch, 1));
    BandRegisterRun::appendPreampLevel(run, 1, *left[0]);
    BandRegisterRun::appendPreampStatus(run, 1, *left[0]);
    BandRegisterRun::appendPreampLevel(run, 2, *right[0]);
    BandRegisterRun::appendPreampStatus(run, 2, *right[0]);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRecord& l = *left[band];
        const BandRecord& r = *right[band];
        // AllFive asks for registers 1 to 5, and the last argument is the Gain1 register value
        // taken from the same band record.
        BandRegisterRun::appendBandChannel(run, band, l, 1, AllFive,
                                           BandRegisterRun::registerValue(l, DeviceCommand::Gain1));
        BandRegisterRun::appendBandChannel(run, band, r, 2, AllFive,
                                           BandRegisterRun::registerValue(r, DeviceCommand::Gain1));
    }
    run.append(DeviceCommand::frame(DeviceCommand::Sa_eq_batch, 0));
    return run;
}
