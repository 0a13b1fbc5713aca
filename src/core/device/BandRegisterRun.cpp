/*
 * Builds one-register frames for band and preamp edits and gates their sending. appendBand walks a
 * register order once per chosen channel. It takes each value from the record, except the gain,
 * which comes from the caller's precomputed code. A type frame is left out when FilterTypeTable
 * does not know the type. send writes a run only while the global gate equals 1, whereas write
 * skips the gate.
 */
#include "core/device/BandRegisterRun.h"

#include "core/device/DeviceCommand.h"
#include "core/model/DeviceState.h"
#include "core/model/FilterTypeTable.h"
#include "core/model/GainRegister.h"
#include "core/model/ValueEncodings.h"

namespace {

// A channel-2 parameter is its channel-1 number plus 5, so gain 3 becomes 8.
constexpr int ChannelTwoOffset = 5;

bool isSendableType(int type)
{
    return FilterTypeTable::find(type) != nullptr;
}

} // namespace

kv_hid_new::CustomHidFrameInfo BandRegisterRun::bandFrame(int band, int param, qint32 data)
{
    return DeviceCommand::frame(DeviceCommand::bandCode(band, param), quint32(data));
}

qint32 BandRegisterRun::registerValue(const BandRecord& record, int param)
{
    // Folds channel-2 parameters back onto 1..5, so param 8 gives (7 % 5) + 1 = 3, the gain;
    // parameters 5 and 10 reach the default branch as status.
    switch ((param - 1) % ChannelTwoOffset + 1) {
    case DeviceCommand::Type1:
        return record.type;
    case DeviceCommand::Frequency1:
        return record.center_frequency;
    case DeviceCommand::Gain1:
        return gainCode(record, GainRegister::deviceUnit());
    case DeviceCommand::Q1:
        return encodeQRegister(record.q);
    default:
        return qint32(qint8(record.status)); // the status byte widened with its sign
    }
}

qint32 BandRegisterRun::gainCode(const BandRecord& record, GainUnit unit)
{
    return GainRegister::encode(record.gain, unit);
}

void BandRegisterRun::appendBandChannel(RegisterRun& run, int band, const BandRecord& record, int channel,
                                        const RegisterOrder& order, qint32 gainData)
{
    const int offset = channel == 2 ? ChannelTwoOffset : 0;
    for (int param : order) {
        // The test uses the channel-1 number before the offset is added, so the type frame is
        // dropped on channel 2 as well.
        if (param == DeviceCommand::Type1 && !isSendableType(record.type))
            continue;
        // The gain frame carries gainData, not the record's own gain code, so it holds the code
        // the edit worked out in its unit.
        const qint32 data = param == DeviceCommand::Gain1 ? gainData : registerValue(record, param);
        run.append(bandFrame(band, param + offset, data));
    }
}

void BandRegisterRun::appendBand(RegisterRun& run, int band, const BandRecord& record, EditChannels channels,
                                 const RegisterOrder& order, qint32 gainData)
{
    // Anything but Second sends channel 1 and anything but First sends channel 2, so in
    // both-channel mode channel 1's frames come first.
    if (channels != EditChannels::Second)
        appendBandChannel(run, band, record, 1, order, gainData);
    if (channels != EditChannels::First)
        appendBandChannel(run, band, record, 2, order, gainData);
}

void BandRegisterRun::appendPreampLevel(RegisterRun& run, int channel, const BandRecord& preamp)
{
    const quint32 cmd = channel == 2 ? DeviceCommand::PreampGain2 : DeviceCommand::PreampGain1;
    run.append(DeviceCommand::frame(cmd, encodePreampRegister(preamp.gain)));
}

void BandRegisterRun::appendPreampStatus(RegisterRun& run, int channel, const BandRecord& preamp)
{
    const quint32 cmd = channel == 2 ? DeviceCommand::PreampStatus2 : DeviceCommand::PreampStatus1;
    // The status byte is sign-extended, so 0xFF travels as 0xFFFFFFFF, the two's complement of -1.
    run.append(DeviceCommand::frame(cmd, quint32(qint32(qint8(preamp.status)))));
}

bool BandRegisterRun::sendAllowed()
{
    return sendEnabled == 1;
}

int BandRegisterRun::send(const RegisterRun& run)
{
    if (!sendAllowed())
        return 0;
    write(run);
    // The count is the run's size, not a count of confirmed writes; a closed gate returns 0 and
    // nothing is written.
    return run.size();
}

void BandRegisterRun::write(const RegisterRun& run)
{
    for (const kv_hid_new::CustomHidFrameInfo& frame : run)
        kv_hid_new::sendFrame(frame);
}
