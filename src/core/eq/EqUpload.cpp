/*
 * Builds the register frames of one equalizer upload and writes them to the device. frames walks
 * the preamp and bands 1..11 between an opening and a closing Sa_eq_batch frame. For each record,
 * appendSelected chooses between the full registers and the status alone, and appendOther adds the
 * unselected channel. releaseAndUpload decides whether an upload may go out, builds the run from
 * EQ_L and EQ_R with the current two-channel state, and writes it in one call.
 */
#include "core/eq/EqUpload.h"

#include "core/device/DeviceCommand.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceState.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const RegisterOrder AllFive{1, 2, 3, 4, 5};
const RegisterOrder FourWithoutStatus{1, 2, 3, 4};
const RegisterOrder StatusOnly{5};

int channelOf(EditChannels channels)
{
    return channels == EditChannels::Second ? 2 : 1;
}

// The selected channel of one side (or each channel in "L+R").
void appendSelected(RegisterRun& run, int item, const BandRecord& record, int channel, bool everything)
{
    // A record is sent in full always under Registers::All; otherwise only when its status is
    // exactly 1.
    const bool full = everything || record.status == 1;
    // Item 0 is the preamp: its level goes out only when the record is sent in full, but its
    // status goes out every time.
    if (item == 0) {
        if (full)
            BandRegisterRun::appendPreampLevel(run, channel, record);
        BandRegisterRun::appendPreampStatus(run, channel, record);
        return;
    }
    const RegisterOrder& order = full ? AllFive : StatusOnly;
    BandRegisterRun::appendBandChannel(run, item, record, channel, order,
                                       BandRegisterRun::registerValue(record, DeviceCommand::Gain1));
}

// The other channel while the device runs two channels: all of it when on,
// its status when off, nothing for any other status byte.
void appendOther(RegisterRun& run, int item, const BandRecord& record, int channel)
{
    if (record.status != 0 && record.status != 1)
        return;
    appendSelected(run, item, record, channel, false);
}

} // namespace

bool EqUpload::twoChannelEqOn()
{
    return DeviceCaps::current().twoChannelsOn();
}

RegisterRun EqUpload::frames(EditChannels channels, const BandTable& left, const BandTable& right,
                             bool otherChannel, Registers registers)
{
    const bool everything = registers == Registers::All;
    RegisterRun run;
    // Room for the two brackets, the preamp's level and status on two channels (4), and five
    // registers on two channels for each of the 11 bands: 2 + 4 + 110 = 116 frames.
    run.reserve(2 + 4 + 10 * BandCount);
    run.append(DeviceCommand::frame(DeviceCommand::Sa_eq_batch, 1));
    for (int item = 0; item <= BandCount; ++item) {
        if (channels == EditChannels::Both) {
            // Same values on both channels, channel 1 first.
            appendSelected(run, item, *left[item], 1, everything);
            appendSelected(run, item, *left[item], 2, everything);
            continue;
        }
        // Whichever side is selected, channel 1's frames come before channel 2's for each item.
        // For the right side the other (left) channel is appended first; for the left side it is
        // appended after.
        const int selected = channelOf(channels);
        const BandTable& own = selected == 2 ? right : left;
        const BandTable& other = selected == 2 ? left : right;
        if (selected == 2 && otherChannel)
            appendOther(run, item, *other[item], 1);
        appendSelected(run, item, *own[item], selected, everything);
        if (selected == 1 && otherChannel)
            appendOther(run, item, *other[item], 2);
    }
    run.append(DeviceCommand::frame(DeviceCommand::Sa_eq_batch, 0));
    return run;
}

void EqUpload::holdSends()
{
    DeviceState::holdSends();
}

int EqUpload::releaseAndUpload(EditChannels channels, Registers registers)
{
    // With a device connected, the hold is lifted first. Without one, an upload goes out only if
    // sendEnabled is already 1; otherwise nothing is written and 0 is returned.
    if (deviceConnected == 1)
        DeviceState::releaseSends();
    else if (sendEnabled != 1)
        return 0;
    // Which table channel 2 gets depends on the slot's mode; until the device
    // has told it, the device keeps playing the slot as it stores it.
    if (isDeviceSelection(selectedConfigIndex) && DeviceState::twoChannelDevice() &&
        !DeviceState::lrMaskReported()) {
        qDebug() << "upload waits for the device's L/R mask";
        return 0;
    }

    // The other channel is included only while the device's two-channel equalizer is switched on.
    const RegisterRun run = frames(channels, EQ_L, EQ_R, twoChannelEqOn(), registers);
    QElapsedTimer clock;
    clock.start();
    BandRegisterRun::write(run);
    // Only an "L+R" upload is timed. Nanoseconds are truncated to whole milliseconds, e.g.
    // 2,499,999 ns gives 2.
    if (channels == EditChannels::Both) {
        const qint64 ms = clock.nsecsElapsed() / 1000000;
        std::printf("任务运行时间: %lld 毫秒\n", static_cast<long long>(ms));
        std::fflush(stdout);
        qDebug().noquote() << QStringLiteral("任务运行时间: ") + QString::number(ms);
    }
    // The count includes both bracket frames, so an upload that goes out returns at least 2.
    return run.size();
}
