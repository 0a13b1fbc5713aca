/*
 * Receives configuration reports from the device and stores them as decoded configurations. Upload
 * frames are collected word by word into the one-channel or two-channel buffer, chosen by the
 * device's EQ family. A chosen last word triggers the decoding: word 200 of a one-channel upload,
 * word 77 of a two-channel chunk or word 198 of a factory upload. The buffer is decoded into
 * Decoded records, which writeStore copies into deviceConfigs (left) or deviceConfigs_R (right).
 * Two-channel chunks also keep their raw values, so rederiveTenthDb can decode them again later in
 * the 0.1 dB unit. Completion sets the uploaded flag and then either emits the upload signal or
 * marks it pending.
 */
#include "core/device/DeviceConfigReports.h"

#include "core/model/BandTables.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceIdTable.h"
#include "core/model/DeviceState.h"
#include "core/model/GainRegister.h"
#include "core/model/PresetLinks.h"
#include "core/model/StoredSlots.h"
#include "core/model/ValueEncodings.h"

#include <QDebug>

#include <algorithm>

namespace {

// The one-channel buffer holds five 39-word blocks back to back (words 0..194). Word 195 follows
// them and holds the number of stored configurations.
constexpr int OneChannelBlockWords = 39;
constexpr int OneChannelBlocks = 5;
constexpr int OneChannelUploadLastWord = 200;
constexpr int OneChannelCountWord = 195;
constexpr int FactoryUploadLastWord = 198;
// Factory blocks 0..4 land in store entries 5..9, after the entries the device's own
// configurations use.
constexpr int FactoryFirstEntry = 5;
constexpr int TwoChannelChunkWords = 78;
// A two-channel chunk is words 0..77, and word 77 ends it.
constexpr int TwoChannelChunkLastWord = 77;
constexpr int DeviceStoreEntries = 10;
constexpr int DecodedBands = 11; // every record of a block, band 11 too, so a save gives back what came
constexpr int RawBands = 10;     // the raw values kept for a later change of the gain unit
constexpr quint32 FactoryMinus3dBCode = 0x016A77E5;

// Byte offsets inside the blocks.
constexpr int NameBytes = 16;
// In a one-channel block, 16 name bytes come first, then the preamp status at byte 16 and its code
// at byte 20, then 12-byte band records from byte 24.
constexpr int OnePreampStatus = 16;
constexpr int OnePreampCode = 20;
constexpr int OneFirstBand = 24;
// A two-channel block holds the left preamp at 16/20, the right preamp at 24/28, left bands from
// byte 32 and right bands from byte 164. Since 32 + 11 * 12 = 164, the eleven left records end
// exactly where the right ones begin.
constexpr int TwoLeftPreampStatus = 16;
constexpr int TwoLeftPreampCode = 20;
constexpr int TwoRightPreampStatus = 24;
constexpr int TwoRightPreampCode = 28;
constexpr int TwoLeftFirstBand = 32;
constexpr int TwoRightFirstBand = 164;
constexpr int BandRecordBytes = 12;

bool isTovra()
{
    return status_bar_value.device_name == DeviceIdTable::tovraName();
}

} // namespace

DeviceConfigReports::DeviceConfigReports(QObject* parent) : QObject(parent) {}

DeviceConfigReports::Family DeviceConfigReports::familyOf(int deviceEqStatus)
{
    return DeviceCaps::familyOfEqState(deviceEqStatus);
}

quint8 DeviceConfigReports::readByte(const quint32* words, int byteOffset)
{
    // Bytes are little-endian within a word, so offset 6 is word 1, bits 16..23.
    return quint8(words[byteOffset / 4] >> (8 * (byteOffset % 4)));
}

quint32 DeviceConfigReports::readWord(const quint32* words, int byteOffset)
{
    // Every 32-bit field of a block starts on a word.
    return words[byteOffset / 4];
}

QString DeviceConfigReports::readName(const quint32* words)
{
    QByteArray bytes;
    // The name ends at the first zero byte or after 16 bytes, and its bytes are read as UTF-8.
    for (int i = 0; i < NameBytes; ++i) {
        const char c = char(readByte(words, i));
        if (c == 0)
            break;
        bytes.append(c);
    }
    return QString::fromUtf8(bytes);
}

DeviceConfigReports::RawBand DeviceConfigReports::readBand(const quint32* words, int byteOffset)
{
    RawBand band;
    // The status byte is unsigned, while type and gain are signed bytes; byte +3 is not read, and
    // frequency and Q are whole words at +4 and +8.
    band.status = readByte(words, byteOffset);
    band.type = qint8(readByte(words, byteOffset + 1));
    band.gain = qint8(readByte(words, byteOffset + 2));
    band.frequency = qint32(readWord(words, byteOffset + 4));
    band.q = qint32(readWord(words, byteOffset + 8));
    return band;
}

BandRecord DeviceConfigReports::bandFromRaw(quint8 status, int type, double frequency, double gainUnits,
                                            double q, bool halfDbGain)
{
    BandRecord band;
    band.status = status;
    band.type = type;
    // The frequency is truncated to an int. sanitizeExternalBand then runs on the decoded values,
    // not on the raw ones.
    band.center_frequency = int(frequency);
    band.gain = GainRegister::decode(gainUnits, halfDbGain ? GainUnit::HalfDb : GainUnit::TenthDb);
    band.q = decodeQRegister(std::int32_t(q));
    sanitizeExternalBand(band);
    return band;
}

double DeviceConfigReports::preampGain(quint32 code)
{
    if (code == FactoryMinus3dBCode)
        return -3.0;
    return decodePreampRegister(code);
}

DeviceConfigReports::Decoded DeviceConfigReports::decodeOneChannel(const quint32* words, bool halfDbGain)
{
    Decoded config;
    config.name = readName(words);
    // Only the status and gain of record 0, the preamp, are filled from the block.
    config.bands[0].status = readByte(words, OnePreampStatus);
    config.bands[0].gain = preampGain(readWord(words, OnePreampCode));
    sanitizeExternalPreamp(config.bands[0]);
    // Band k sits at byte 24 + 12(k - 1), so band 11 starts at byte 144.
    for (int k = 1; k <= DecodedBands; ++k) {
        const RawBand raw = readBand(words, OneFirstBand + BandRecordBytes * (k - 1));
        config.bands[k] = bandFromRaw(raw.status, raw.type, raw.frequency, raw.gain, raw.q, halfDbGain);
    }
    return config;
}

void DeviceConfigReports::writeStore(bool right, int entry, const Decoded& config)
{
    // An entry outside 0..9 or an unset store pointer makes the call write nothing.
    if (entry < 0 || entry >= DeviceStoreEntries)
        return;
    EqConfig* target = right ? deviceConfigs_R[entry] : deviceConfigs[entry];
    if (!target)
        return;
    target->config_name = config.name;
    // The target's preamp record keeps its other fields, while bands 1..11 are replaced whole.
    target->bands[0]->status = config.bands[0].status;
    target->bands[0]->gain = config.bands[0].gain;
    for (int k = 1; k <= DecodedBands; ++k)
        *target->bands[k] = config.bands[k];
}

void DeviceConfigReports::Sa_peqconfig_data(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    // The frame whose current equals its total is not stored. The others are stored at their index
    // in the buffer of the device's family.
    if (chfi.current == chfi.total)
        return;
    if (familyOf(status_bar_value.device_eq_status) == Family::TwoChannel)
        DeviceState::storeTwoChannelWord(chfi.current, chfi.data);
    else
        DeviceState::storeOneChannelWord(chfi.current, chfi.data);
}

void DeviceConfigReports::Sa_peqconfig_upload(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    // This is set for every upload frame, including those dropped because an upload has already
    // completed.
    DeviceState::setTenthDbRederivePending(true);
    if (deviceConfigUploaded == 1)
        return;

    if (familyOf(status_bar_value.device_eq_status) == Family::OneChannel) {
        DeviceState::storeOneChannelWord(chfi.current, chfi.data);
        // Only word 200 completes the one-channel upload; earlier words only fill the buffer.
        if (chfi.current == OneChannelUploadLastWord)
            completeOneChannel();
        return;
    }

    // The count frame is clamped to 0..10, so 12 becomes 10 and -1 becomes 0. It also restarts the
    // chunk counter.
    if (chfi.total == 2 && chfi.current == 0) {
        // The count frame: how many chunks follow.
        DeviceState::setDeviceConfigNum(std::clamp(int(qint32(chfi.data)), 0, DeviceStoreEntries));
        DeviceState::setReceivedConfigCount(0);
    }
    // Word 0 of each 78-word chunk advances the counter, which becomes the 1-based number of the
    // chunk being filled. The counter stops at 11, a value that completeTwoChannelChunk rejects as
    // having no slot.
    if (chfi.total == TwoChannelChunkWords && chfi.current == 0 && receivedConfigCount <= DeviceStoreEntries)
        DeviceState::setReceivedConfigCount(receivedConfigCount + 1);
    // Word 77 itself is not stored; it ends the chunk and starts decoding of the words stored so
    // far.
    if (chfi.current != TwoChannelChunkLastWord) {
        DeviceState::storeTwoChannelWord(chfi.current, chfi.data);
        return;
    }
    completeTwoChannelChunk();
}

void DeviceConfigReports::completeOneChannel()
{
    // A one-channel device that counts in 0.1 dB stores its gains that way.
    const bool halfDb = GainRegister::deviceUnit() == GainUnit::HalfDb;
    for (int r = 0; r < OneChannelBlocks; ++r)
        writeStore(false, r,
                   decodeOneChannel(oneChannelConfigBuffer.data() + r * OneChannelBlockWords, halfDb));
    // The count word is clamped to 0..5, the number of blocks, so only decoded slots are
    // remembered.
    DeviceState::setDeviceConfigNum(
        std::clamp(int(qint32(oneChannelConfigBuffer[OneChannelCountWord])), 0, OneChannelBlocks));
    for (int r = 0; r < device_config_num; ++r)
        StoredSlots::rememberStores(r);
    // Setting the uploaded flag makes Sa_peqconfig_upload drop any later upload frames.
    DeviceState::setDeviceConfigUploaded(1);
    DeviceState::setConfigAnnounceAwaitsUpload(false);
    emit device_config_upload();
}

void DeviceConfigReports::completeTwoChannelChunk()
{
    const int n = receivedConfigCount;
    if (n < 1 || n > DeviceStoreEntries) {
        qWarning() << "configuration chunk without a slot:" << n;
        return;
    }
    // Chunk n fills slot n - 1, so the first chunk after the count frame goes to slot 0.
    const int slot = n - 1;
    const quint32* words = twoChannelConfigBuffer.data();
    const bool halfDb = GainRegister::deviceUnit() == GainUnit::HalfDb;

    Decoded left, right;
    // Both channels share the one name that the block holds.
    left.name = right.name = readName(words);
    const quint8 statusL = readByte(words, TwoLeftPreampStatus);
    const quint8 statusR = readByte(words, TwoRightPreampStatus);
    left.bands[0].status = statusL;
    right.bands[0].status = statusR;
    left.bands[0].gain = preampGain(readWord(words, TwoLeftPreampCode));
    right.bands[0].gain = preampGain(readWord(words, TwoRightPreampCode));
    sanitizeExternalPreamp(left.bands[0]);
    sanitizeExternalPreamp(right.bands[0]);

    deviceConfigRaw.setPreamps(slot, statusL, left.bands[0].gain, statusR, right.bands[0].gain);
    for (int k = 1; k <= DecodedBands; ++k) {
        const RawBand l = readBand(words, TwoLeftFirstBand + BandRecordBytes * (k - 1));
        const RawBand r = readBand(words, TwoRightFirstBand + BandRecordBytes * (k - 1));
        left.bands[k] = bandFromRaw(l.status, l.type, l.frequency, l.gain, l.q, halfDb);
        right.bands[k] = bandFromRaw(r.status, r.type, r.frequency, r.gain, r.q, halfDb);
        // Band 11 is decoded and stored but kept only in decoded form, so rederiveTenthDb reuses
        // its stored value.
        if (k > RawBands)
            continue;
        deviceConfigRaw.setBand(slot, k, false, l.status, quint8(l.type), l.frequency, l.gain, l.q);
        deviceConfigRaw.setBand(slot, k, true, r.status, quint8(r.type), r.frequency, r.gain, r.q);
    }
    writeStore(false, slot, left);
    writeStore(true, slot, right);
    StoredSlots::rememberStores(slot);

    // Only the chunk whose number equals the announced count finishes the upload. With 3
    // announced, chunks 1 and 2 just store their slots.
    if (n != device_config_num)
        return;
    DeviceState::setDeviceConfigUploaded(1);
    DeviceState::setReceivedConfigCount(0);
    // The signal goes out at once for that device name, or when an announcement is waiting for the
    // upload; otherwise the upload is only marked pending.
    if (isTovra() || configAnnounceAwaitsUpload) {
        DeviceState::setConfigAnnounceAwaitsUpload(false);
        emit device_config_upload();
    } else {
        DeviceState::setConfigUploadPending(true);
    }
}

void DeviceConfigReports::Sa_default_peqconfig_upload(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    // Factory data is taken only while configuration support is not set.
    if (deviceConfigSupported)
        return;
    DeviceState::storeOneChannelWord(chfi.current, chfi.data);
    if (chfi.current == FactoryUploadLastWord)
        completeFactory();
}

void DeviceConfigReports::completeFactory()
{
    for (int r = 0; r < OneChannelBlocks; ++r) {
        // Factory blocks are always decoded with half-dB gains, whatever the device's unit, and
        // the same configuration goes to both the left and the right store.
        const Decoded config =
            decodeOneChannel(oneChannelConfigBuffer.data() + r * OneChannelBlockWords, true);
        writeStore(false, FactoryFirstEntry + r, config);
        writeStore(true, FactoryFirstEntry + r, config);
    }
    DeviceState::setDeviceConfigUploaded(1);
    // Clearing the allowance after the emit means the factory signal goes out only once until the
    // flag is set again.
    if (isTovra() && factoryAnnounceAllowed) {
        emit moren_device_config_upload();
        DeviceState::setFactoryAnnounceAllowed(false);
    } else {
        DeviceState::setConfigUploadPending(true);
    }
}

void DeviceConfigReports::Sa_MCU_EQ_Current_Config(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    // The data word is read as signed, so 0xFFFFFFFF becomes slot -1.
    const int slot = int(qint32(chfi.data));
    qDebug() << "Sa_MCU_EQ_Current_Config chfi.data:" << slot;
    // Before the device has answered the connect command it has announced
    // nothing, so a report now would select against an empty list.
    if (sendEnabled.load() != 1) {
        qDebug() << "Sa_MCU_EQ_Current_Config before the connection; ignored";
        return;
    }
    // "None" (-1), and anything that is no slot of the stores, selects nothing:
    // the device is left on what it plays.
    DeviceState::setCurrentDeviceConfig((slot >= 0 && slot < DeviceStoreEntries) ? slot : -1);
    // The signal carries the slot as reported, even when the state was set to -1.
    emit device_select_upload(slot);
    qDebug() << "MCU_Switch_Config_Index:" << currentDeviceConfig;
}

void DeviceConfigReports::Sa_switch_MCU_config(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    qDebug() << "kv_hid_new::Sa_switch_MCU_config:kv_hid_new::Sa_switch_MCU_config" << qint32(chfi.data);
}

void DeviceConfigReports::rederiveTenthDb()
{
    // Rebuilds slots 0..count-1 from the raw values with halfDbGain false, which is the 0.1 dB
    // unit. Names and band 11 come from the current stores, and the preamps come from the raw
    // values without sanitizing.
    const DeviceConfigRaw& raw = deviceConfigRaw;
    const int count = std::clamp(device_config_num, 0, DeviceStoreEntries);
    for (int i = 0; i < count; ++i) {
        Decoded left, right;
        left.name = deviceConfigs[i] ? deviceConfigs[i]->config_name : QString();
        right.name = deviceConfigs_R[i] ? deviceConfigs_R[i]->config_name : QString();
        // Band 11 keeps the value it came with.
        if (deviceConfigs[i] && deviceConfigs[i]->bands[BandCount])
            left.bands[BandCount] = *deviceConfigs[i]->bands[BandCount];
        if (deviceConfigs_R[i] && deviceConfigs_R[i]->bands[BandCount])
            right.bands[BandCount] = *deviceConfigs_R[i]->bands[BandCount];
        left.bands[0].status = raw.rawPreampStatusL[i];
        left.bands[0].gain = raw.rawPreampGainL[i];
        right.bands[0].status = raw.rawPreampStatusR[i];
        right.bands[0].gain = raw.rawPreampGainR[i];
        for (int k = 1; k <= RawBands; ++k) {
            const int b = k - 1;
            left.bands[k] =
                bandFromRaw(raw.rawBandStatusL[i][b], qint8(raw.rawBandTypeL[i][b]), raw.rawBandFreqL[i][b],
                            raw.rawBandGainL[i][b], raw.rawBandQL[i][b], false);
            right.bands[k] =
                bandFromRaw(raw.rawBandStatusR[i][b], qint8(raw.rawBandTypeR[i][b]), raw.rawBandFreqR[i][b],
                            raw.rawBandGainR[i][b], raw.rawBandQR[i][b], false);
        }
        writeStore(false, i, left);
        writeStore(true, i, right);
        StoredSlots::rememberStores(i);
    }
}

void DeviceConfigReports::clearDeviceConfigState()
{
    DeviceState::clearDeviceConfigValues();
}
