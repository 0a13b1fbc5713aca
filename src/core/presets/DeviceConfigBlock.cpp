/*
 * Packs configuration records into the byte block the device takes and streams it as 32-bit words.
 * Each build writes into the global buffer of the family that DeviceCaps reports at that moment.
 * bytes, words and send read the buffer of the family reported when they run, so a build belongs
 * right before its transfer. buildNew packs the store rows just past the device counts, and
 * buildForSave packs an existing slot. saveSlot sends the save command, rebuilds the block,
 * streams the data frames and then records what the slot stores.
 */
#include "core/presets/DeviceConfigBlock.h"

#include "core/device/DeviceCommand.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/GainRegister.h"
#include "core/model/PresetLinks.h"
#include "core/model/StoredSlots.h"
#include "core/model/ValueEncodings.h"
#include "core/presets/ChannelMode.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

EQConfigArray_t deviceConfigBlock;
EQConfigArray_t2 deviceConfigBlock2;

namespace {

constexpr double kBandGainLimitDb = 12.0;

// Offsets inside the blocks.
constexpr int kPreampStatus = 16;
constexpr int kPreampCode = 20;
constexpr int kRightPreampStatus = 24;
constexpr int kRightPreampCode = 28;
// One channel: eleven 12-byte records from byte 24 end at 24 + 132 = 156, the block size.
constexpr int kOneChannelBands = 24;
// Two channels: the left records fill 32..163, and the right records from 164 end at 164 + 132 =
// 296.
constexpr int kLeftBands = 32;
constexpr int kRightBands = 164;

void putLe32(quint8* at, quint32 value)
{
    // Least significant byte first: 0x12345678 is written as 78 56 34 12.
    at[0] = quint8(value);
    at[1] = quint8(value >> 8);
    at[2] = quint8(value >> 16);
    at[3] = quint8(value >> 24);
}

void packChannel(quint8* block, int statusAt, int codeAt, int bandsAt, const EqConfig& config, GainUnit unit)
{
    // Band slot 0 is the preamp, and only its status and register code go in. Band k (counted from
    // 1) lands at bandsAt + 12·(k − 1).
    const BandRecord& preamp = *config.bands[0];
    block[statusAt] = preamp.status;
    putLe32(block + codeAt, encodePreampRegister(preamp.gain));
    for (int band = 1; band <= BandCount; ++band)
        DeviceConfigBlock::packBand(block + bandsAt + DeviceConfigBlock::BandRecordBytes * (band - 1),
                                    *config.bands[band], unit == GainUnit::TenthDb);
}

bool usable(const EqConfig* config)
{
    // A null record or any null band pointer makes the record unusable; packChannel and
    // buildForSave dereference them all without checking.
    if (config == nullptr)
        return false;
    for (const BandRecord* record : config->bands) {
        if (record == nullptr)
            return false;
    }
    return true;
}

} // namespace

DeviceConfigBlock::Family DeviceConfigBlock::family()
{
    return DeviceCaps::current().family();
}

int DeviceConfigBlock::wordCount(Family family)
{
    switch (family) {
    case Family::OneChannel:
        return EQConfigArray_t::Words;
    case Family::TwoChannel:
        return EQConfigArray_t2::Words;
    case Family::None:
        break;
    }
    // An unknown family gives zero words, which send treats as nothing to send.
    return 0;
}

void DeviceConfigBlock::packBand(quint8* record, const BandRecord& band, bool tenthDb)
{
    record[0] = band.status;
    record[1] = quint8(band.type & 0xFF);
    const double gain = std::clamp(band.gain, -kBandGainLimitDb, kBandGainLimitDb);
    const qint32 code =
        std::clamp<qint32>(GainRegister::encode(gain, GainRegister::unitOf(tenthDb)), -128, 127);
    record[2] = quint8(qint8(code));
    putLe32(record + 4, quint32(band.center_frequency));
    putLe32(record + 8, quint32(encodeQRegister(band.q)));
}

void DeviceConfigBlock::packName(quint8* field, const QString& name, int cut)
{
    const QByteArray utf8 = name.toUtf8();
    const int n = std::min<int>(utf8.size(), cut);
    std::memset(field, 0, NameFieldBytes - 1); // byte 15 is never written
    // n is at most cut, and cut is 14 or 15, so the copy stays inside bytes 0..14 cleared above.
    std::memcpy(field, utf8.constData(), size_t(n));
}

bool DeviceConfigBlock::build(const QString& name, int nameCut, const EqConfig& left, const EqConfig& right)
{
    const GainUnit unit = GainRegister::deviceUnit();
    switch (family()) {
    case Family::OneChannel:
        packName(deviceConfigBlock.bytes.data(), name, nameCut);
        // The one-channel block ignores `right`.
        packChannel(deviceConfigBlock.bytes.data(), kPreampStatus, kPreampCode, kOneChannelBands, left, unit);
        return true;
    case Family::TwoChannel:
        packName(deviceConfigBlock2.bytes.data(), name, nameCut);
        packChannel(deviceConfigBlock2.bytes.data(), kPreampStatus, kPreampCode, kLeftBands, left, unit);
        packChannel(deviceConfigBlock2.bytes.data(), kRightPreampStatus, kRightPreampCode, kRightBands, right,
                    unit);
        return true;
    case Family::None:
        break;
    }
    return false;
}

bool DeviceConfigBlock::buildNew(const QString& name)
{
    // The new configuration's rows sit at index count on both sides, so each count must leave that
    // index inside the stores, even for a one-channel device.
    if (device_config_count < 0 || device_config_count >= DeviceConfigCapacity || device_config_count_R < 0 ||
        device_config_count_R >= DeviceConfigCapacity) {
        qWarning() << "device configurations are full; no block built";
        return false;
    }
    const EqConfig* left = deviceConfigs[device_config_count];
    const EqConfig* right = deviceConfigs_R[device_config_count_R];
    if (!usable(left) || !usable(right))
        return false;
    return build(name, NewNameBytes, *left, *right);
}

bool DeviceConfigBlock::buildForSave(int index)
{
    // A selection index at or above DeviceSelectionBase is turned back into its slot: base + 3
    // gives slot 3.
    const int slot = index >= DeviceSelectionBase ? index - DeviceSelectionBase : index;
    if (slot < 0 || slot >= DeviceConfigCapacity || !usable(deviceConfigs[slot]) ||
        !usable(deviceConfigs_R[slot]))
        return false;
    qDebug() << "EQ_save_index:" << slot;
    const EqConfig& left = *deviceConfigs[slot];
    if (family() == Family::OneChannel)
        qDebug() << "EQ_Device_Config_Save:" << left.bands[0]->gain * 2;
    // In "L+R" both channels play the left table: the right half stores that
    // too, and so does the slot's right record. Until the device has said
    // which mode the slot has, both halves are stored as they are.
    if (family() == Family::TwoChannel && DeviceState::lrMaskReported() &&
        !ChannelMode::slotIsSeparate(lrModeMask, slot)) {
        EqConfig& right = *deviceConfigs_R[slot];
        // Only the preamp's status and gain are copied, while band records 1 onward are copied
        // whole. The right store itself changes, not only the block.
        right.bands[0]->status = left.bands[0]->status;
        right.bands[0]->gain = left.bands[0]->gain;
        for (int k = 1; k < BandTableSize; ++k)
            *right.bands[k] = *left.bands[k];
    }
    // The name comes from the left record.
    return build(left.config_name, SaveNameBytes, left, *deviceConfigs_R[slot]);
}

bool DeviceConfigBlock::buildName(const QString& name)
{
    switch (family()) {
    case Family::OneChannel:
        packName(deviceConfigBlock.bytes.data(), name, NewNameBytes);
        return true;
    case Family::TwoChannel:
        packName(deviceConfigBlock2.bytes.data(), name, NewNameBytes);
        return true;
    case Family::None:
        break;
    }
    return false;
}

QByteArray DeviceConfigBlock::bytes()
{
    switch (family()) {
    case Family::OneChannel:
        return QByteArray(reinterpret_cast<const char*>(deviceConfigBlock.bytes.data()),
                          EQConfigArray_t::Bytes);
    case Family::TwoChannel:
        return QByteArray(reinterpret_cast<const char*>(deviceConfigBlock2.bytes.data()),
                          EQConfigArray_t2::Bytes);
    case Family::None:
        break;
    }
    return QByteArray();
}

QVector<quint32> DeviceConfigBlock::words()
{
    return DeviceCommand::blockToWords(bytes());
}

int DeviceConfigBlock::send(quint32 cmd, int count, const FrameSender& sender)
{
    if (sendEnabled.load() != 1)
        return 0;
    const int total = wordCount(family());
    if (total == 0)
        return 0;
    // -1 or a count past the block means the whole block: for two channels, frames 0..73 each
    // carry total 74 and their own index.
    if (count < 0 || count > total)
        count = total;
    const QVector<quint32> block = words();
    for (int i = 0; i < count; ++i)
        sender(DeviceCommand::frame(cmd, block[i], quint8(total), quint8(i)));
    return count;
}

int DeviceConfigBlock::sendNew(const FrameSender& sender)
{
    return send(DeviceCommand::Sa_add_MCU_config, -1, sender);
}

bool DeviceConfigBlock::saveSlot(int slot, const FrameSender& sender)
{
    if (slot < 0 || slot >= DeviceConfigCapacity)
        return false;
    if (family() == Family::None) {
        qDebug() << "Device_Config_Save: device family unknown";
        return false;
    }
    // A flash write of what the slot holds already changes nothing.
    if (StoredSlots::storesUnchanged(slot)) {
        qDebug() << "Device_Config_Save: slot" << slot << "already stores these values";
        return false;
    }
    // With sending off, the slot is still rebuilt into the buffer, but neither the command nor the
    // data goes out, and false is returned.
    const bool sending = sendEnabled.load() == 1;
    if (sending)
        sender(DeviceCommand::frame(DeviceCommand::Sa_save_MCU_config, quint32(slot)));
    qDebug() << "ceshiceshiceshiceshi222" << DeviceSelectionBase + slot;
    buildForSave(slot);
    qDebug() << "EQ_config_Save_Send:EQ_config_Save_Send";
    if (family() == Family::OneChannel)
        qDebug() << "baocunbaocun";
    send(DeviceCommand::Sa_save_MCU_config_data, -1, sender);
    // Only a save that actually went out is remembered, so a later unchanged check cannot skip a
    // save the device never got.
    if (sending)
        StoredSlots::rememberStores(slot);
    return sending;
}
