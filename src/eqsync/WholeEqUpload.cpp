/*
 * Builds the ordered HID frames of one whole-equalizer upload. wholeEqFrames opens with
 * Sa_eq_batch carrying 1, walks item 0 (the preamp) and every band, then closes with Sa_eq_batch
 * carrying 0. For each item, value frames are added only when the record's status is 1, followed
 * by a status frame. The first channel uses a band's codes 1 to 5 and the second its codes 6 to
 * 10. In Both mode the left table feeds both channels; otherwise the selected table is written,
 * and the other one only when twoChannelOn is set.
 */
#include "WholeEqUpload.h"

#include "device/DeviceCommand.h"
#include "device/ValueEncodings.h"

namespace {

using Frame = kv_hid_new::CustomHidFrameInfo;
using Frames = QVector<Frame>;

quint32 statusData(const BandRecord& record)
{
    // The status's low byte is read as signed and widened to 32 bits, so a status of 255 goes out
    // as 0xFFFFFFFF.
    return quint32(qint32(qint8(record.status)));
}

quint32 preampLevelData(const BandRecord& preamp)
{
    // The gain is truncated to tenths of a dB before gainStepToQ25 converts it; -1.5 dB gives -15.
    return gainStepToQ25(int(preamp.gain * 10.0));
}

// channel 0 or 1
void addPreamp(Frames& out, const BandRecord& preamp, int channel, bool withStatus)
{
    // Channel 0 selects the first preamp commands; any other value selects the second.
    const quint32 level = channel == 0 ? DeviceCommand::PreampGain1 : DeviceCommand::PreampGain2;
    const quint32 status = channel == 0 ? DeviceCommand::PreampStatus1 : DeviceCommand::PreampStatus2;
    // The level goes out only while the preamp is on; the status frame is added only when
    // withStatus asks for it.
    if (preamp.status == 1)
        out.append(DeviceCommand::frame(level, preampLevelData(preamp)));
    if (withStatus)
        out.append(DeviceCommand::frame(status, statusData(preamp)));
}

void addBandValues(Frames& out, int band, const BandRecord& record, int channel, bool tenthDb)
{
    // Codes base+1 to base+4 carry the type, frequency, gain and Q; for channel 1, band 3 uses
    // codes 6 to 9, and its status, from addBandStatus, uses code 10.
    const int base = channel == 0 ? 0 : 5;
    out.append(DeviceCommand::frame(DeviceCommand::bandCode(band, base + 1), quint32(record.type)));
    out.append(
        DeviceCommand::frame(DeviceCommand::bandCode(band, base + 2), quint32(record.center_frequency)));
    out.append(DeviceCommand::frame(DeviceCommand::bandCode(band, base + 3),
                                    quint32(DeviceCommand::bandGainData(record.gain, tenthDb))));
    out.append(DeviceCommand::frame(DeviceCommand::bandCode(band, base + 4),
                                    quint32(DeviceCommand::bandQData(record.q))));
}

void addBandStatus(Frames& out, int band, const BandRecord& record, int channel)
{
    out.append(
        DeviceCommand::frame(DeviceCommand::bandCode(band, channel == 0 ? 5 : 10), statusData(record)));
}

// The selected channel: values when on, then always its status.
void addSelectedItem(Frames& out, int item, const BandRecord& record, int channel, bool tenthDb)
{
    if (item == 0) {
        addPreamp(out, record, channel, true);
        return;
    }
    if (record.status == 1)
        addBandValues(out, item, record, channel, tenthDb);
    addBandStatus(out, item, record, channel);
}

// The other channel in the two-channel-on state: everything when on, a zero
// status when off, nothing for any other status.
void addOtherItem(Frames& out, int item, const BandRecord& record, int channel, bool tenthDb)
{
    // A status other than 0 or 1 adds no frame at all for this channel.
    if (record.status == 1) {
        addSelectedItem(out, item, record, channel, tenthDb);
    } else if (record.status == 0) {
        if (item == 0)
            out.append(DeviceCommand::frame(
                channel == 0 ? DeviceCommand::PreampStatus1 : DeviceCommand::PreampStatus2, 0));
        else
            out.append(DeviceCommand::frame(DeviceCommand::bandCode(item, channel == 0 ? 5 : 10), 0));
    }
}

} // namespace

bool isTwoChannelOn(int deviceEqStatus)
{
    return deviceEqStatus == 129 || deviceEqStatus == 193;
}

Frames wholeEqFrames(EditChannels channels, const BandTable& left, const BandTable& right, bool twoChannelOn,
                     bool gainInTenthDb)
{
    Frames out;
    // 120 is only a capacity hint; the list grows past it when needed.
    out.reserve(120);
    out.append(DeviceCommand::frame(DeviceCommand::Sa_eq_batch, 1));
    for (int item = 0; item < BandTableSize; ++item) {
        // Every entry from 0 to BandTableSize-1 of both tables is dereferenced, so each must point
        // to a record.
        const BandRecord& l = *left[item];
        const BandRecord& r = *right[item];
        switch (channels) {
        case EditChannels::Both:
            // Both mode writes the left table's records to both channels and takes nothing from
            // the right table.
            if (item == 0) {
                addPreamp(out, l, 0, true);
                addPreamp(out, l, 1, true);
            } else {
                if (l.status == 1)
                    addBandValues(out, item, l, 0, gainInTenthDb);
                addBandStatus(out, item, l, 0);
                if (l.status == 1)
                    addBandValues(out, item, l, 1, gainInTenthDb);
                addBandStatus(out, item, l, 1);
            }
            break;
        case EditChannels::First:
            addSelectedItem(out, item, l, 0, gainInTenthDb);
            // The other channel follows the selected one, so for each item the channel-0 frames
            // come before the channel-1 frames.
            if (twoChannelOn)
                addOtherItem(out, item, r, 1, gainInTenthDb);
            break;
        case EditChannels::Second:
            if (twoChannelOn)
                addOtherItem(out, item, l, 0, gainInTenthDb);
            addSelectedItem(out, item, r, 1, gainInTenthDb);
            break;
        }
    }
    // The closing bracket is added whatever the mode.
    out.append(DeviceCommand::frame(DeviceCommand::Sa_eq_batch, 0));
    return out;
}
