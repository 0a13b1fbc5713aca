/*
 * Defines the process-wide device values the header declares, each with its start value, and the
 * DeviceState functions that read and write them. Most writers are a single assignment. The ones
 * with logic are the link gates, which change sendEnabled only while deviceConnected is 1, the
 * bounded word collectors, and two resets. resetAll returns every value here to the start value it
 * is defined with, while clearDeviceConfigValues resets only what a connection reported. The text
 * helpers choose Chinese or English strings by language 0 or 1 and write them into
 * status_bar_value.
 */
#include "core/model/DeviceState.h"

#include "core/model/DeviceCaps.h"
#include "core/model/StoredSlots.h"

// These are atomic because the polling thread also clears them; plain assignment to them, as the
// writers below use, is an atomic store.
std::atomic<int> sendEnabled{0};
std::atomic<int> deviceConnected{0};
StatusBarValue status_bar_value;

double softwareVersion = 0.0;
bool deviceConfigSupported = false;
bool gainInTenthDb = false;
bool modelIsLunet = false;
bool modelIsPavis = false;

int deviceStandby = 0;
// -1 means no auto-mute state has been reported; resetAll and clearDeviceConfigValues both put it
// back to -1.
int deviceAutoMuteState = -1;

int device_config_num = 0;
int currentDeviceConfig = -1;
bool configUploadPending = false;
bool configAnnounceAwaitsUpload = false;
int deviceConfigUploaded = 0;
int receivedConfigCount = 0;
// Starts true, and both resets set it back to true.
bool factoryAnnounceAllowed = true;
bool tenthDbRederivePending = false;
int eqUiReportCount = 0;

// Value-initialized, so every raw status, type, frequency, gain and Q starts at zero.
DeviceConfigRaw deviceConfigRaw;
std::array<quint32, OneChannelConfigBufferWords> oneChannelConfigBuffer{};
std::array<quint32, TwoChannelConfigBufferWords> twoChannelConfigBuffer{};

void DeviceConfigRaw::setPreamps(int slot, quint8 statusL, double gainL, quint8 statusR, double gainR)
{
    // slot must be in 0..Slots-1; the same slot index addresses all four arrays.
    rawPreampStatusL[slot] = statusL;
    rawPreampStatusR[slot] = statusR;
    rawPreampGainL[slot] = gainL;
    rawPreampGainR[slot] = gainR;
}

void DeviceConfigRaw::setBand(int slot, int band, bool right, quint8 status, quint8 type, double frequency,
                              double gain, double q)
{
    // Bands count from 1 while the arrays count from 0, so band 3 is stored at index 2.
    const int b = band - 1;
    (right ? rawBandStatusR : rawBandStatusL)[slot][b] = status;
    (right ? rawBandTypeR : rawBandTypeL)[slot][b] = type;
    (right ? rawBandFreqR : rawBandFreqL)[slot][b] = frequency;
    (right ? rawBandGainR : rawBandGainL)[slot][b] = gain;
    (right ? rawBandQR : rawBandQL)[slot][b] = q;
}

namespace DeviceState {

QString disconnectedText(int language)
{
    if (language == 0)
        return QStringLiteral("未连接");
    if (language == 1)
        return QStringLiteral("Disconnected");
    return QString();
}

QString connectedText(int language)
{
    // Unlike disconnectedText, every language other than 1 gets the Chinese text here, never a
    // null string.
    return language == 1 ? QStringLiteral("Connected") : QStringLiteral("已连接");
}

QString labelText(const QString& value)
{
    // For example, "x.xx" becomes "   x.xx   ".
    return QStringLiteral("   ") + value + QStringLiteral("   ");
}

bool isConnectedText(const QString& text)
{
    // Compares whole strings, so a padded label from labelText does not count as connected.
    return text == QLatin1String("Connected") || text == QStringLiteral("已连接");
}

void setPlaceholderTexts(int language)
{
    if (language == 0) {
        status_bar_value.device_name = QStringLiteral("机型");
        status_bar_value.sampling_rate = QStringLiteral("采样率");
        status_bar_value.audio_code = QStringLiteral("音频编码");
        status_bar_value.connect_status = QStringLiteral("未连接");
    } else if (language == 1) {
        status_bar_value.device_name = QStringLiteral("Device");
        status_bar_value.sampling_rate = QStringLiteral("Sample");
        status_bar_value.audio_code = QStringLiteral("Audio Code");
        status_bar_value.connect_status = QStringLiteral("Disconnected");
    }
}

void setDisconnectedTexts(int language)
{
    // The numbers and versions are reset for any language; only the four placeholder texts depend
    // on it.
    status_bar_value.eq_max_num = 10;
    status_bar_value.hardware_version = QStringLiteral("x.xx");
    status_bar_value.software_version = QStringLiteral("x.xx");
    setPlaceholderTexts(language);
}

void resetAll()
{
    sendEnabled = 0;
    deviceConnected = 0;
    // A fresh StatusBarValue has empty texts and zero counts, not the placeholders that
    // setDisconnectedTexts writes.
    status_bar_value = StatusBarValue();
    softwareVersion = 0.0;
    deviceConfigSupported = false;
    gainInTenthDb = false;
    modelIsLunet = false;
    modelIsPavis = false;
    deviceStandby = 0;
    deviceAutoMuteState = -1;
    device_config_num = 0;
    currentDeviceConfig = -1;
    configUploadPending = false;
    configAnnounceAwaitsUpload = false;
    deviceConfigUploaded = 0;
    receivedConfigCount = 0;
    factoryAnnounceAllowed = true;
    tenthDbRederivePending = false;
    eqUiReportCount = 0;
    // Each value here mirrors its definition above, so a new global needs its start value in both
    // places.
    StoredSlots::forgetAll();
    deviceConfigRaw = DeviceConfigRaw();
    oneChannelConfigBuffer.fill(0);
    twoChannelConfigBuffer.fill(0);
}

bool lrMaskReported()
{
    // Counts reports rather than keeping a flag; it becomes false again only when
    // clearDeviceConfigValues or resetAll sets the count to 0.
    return eqUiReportCount > 0;
}

bool twoChannelDevice()
{
    return DeviceCaps::current().twoChannels();
}

void setLinkReady()
{
    sendEnabled = 1;
    deviceConnected = 1;
}

void setLinkLost()
{
    sendEnabled = 0;
    deviceConnected = 0;
}

void holdSends()
{
    // Guarded by deviceConnected, so holding and releasing never turn sends on when no device is
    // attached.
    if (deviceConnected == 1)
        sendEnabled = 0;
}

void releaseSends()
{
    if (deviceConnected == 1)
        sendEnabled = 1;
}

void setDeviceName(const QString& name)
{
    status_bar_value.device_name = name;
}

void setConnectStatus(const QString& text)
{
    status_bar_value.connect_status = text;
}

void setAudioCode(const QString& code)
{
    status_bar_value.audio_code = code;
}

void setSamplingRate(const QString& text)
{
    status_bar_value.sampling_rate = text;
}

void setVersionText(bool software, const QString& text)
{
    (software ? status_bar_value.software_version : status_bar_value.hardware_version) = text;
}

void setEqNum(int count)
{
    status_bar_value.eq_num = count;
}

void setEqMaxNum(int count)
{
    status_bar_value.eq_max_num = count;
}

void setDeviceEqStatus(int state)
{
    status_bar_value.device_eq_status = state;
}

void setSoftwareVersion(double version)
{
    softwareVersion = version;
}

void setDeviceConfigSupported(bool supported)
{
    deviceConfigSupported = supported;
}

void setGainInTenthDb(bool tenthDb)
{
    gainInTenthDb = tenthDb;
}

void setModelIsLunet(bool lunet)
{
    modelIsLunet = lunet;
}

void setModelIsPavis(bool pavis)
{
    modelIsPavis = pavis;
}

void setDeviceStandby(int standby)
{
    deviceStandby = standby;
}

void setDeviceAutoMuteState(int state)
{
    deviceAutoMuteState = state;
}

void setDeviceConfigNum(int count)
{
    device_config_num = count;
}

void setCurrentDeviceConfig(int slot)
{
    currentDeviceConfig = slot;
}

void setConfigUploadPending(bool pending)
{
    configUploadPending = pending;
}

void setDeviceConfigUploaded(int uploaded)
{
    deviceConfigUploaded = uploaded;
}

void setReceivedConfigCount(int count)
{
    receivedConfigCount = count;
}

void setFactoryAnnounceAllowed(bool allowed)
{
    factoryAnnounceAllowed = allowed;
}

void setTenthDbRederivePending(bool pending)
{
    tenthDbRederivePending = pending;
}

int countEqUiReport()
{
    // Pre-increment: the first report after a clear returns 1.
    return ++eqUiReportCount;
}

void setConfigAnnounceAwaitsUpload(bool awaits)
{
    configAnnounceAwaitsUpload = awaits;
}

void clearDeviceConfigValues()
{
    // What a device said of itself holds for its connection: it may come back
    // on another slot, or be another unit.
    currentDeviceConfig = -1;
    // Upload progress (configUploadPending, deviceConfigUploaded, receivedConfigCount), software
    // version, gain unit, model flags, standby, the raw values and both word buffers are left as
    // they are; only resetAll clears those.
    configAnnounceAwaitsUpload = false;
    deviceConfigSupported = false;
    device_config_num = 0;
    deviceAutoMuteState = -1;
    factoryAnnounceAllowed = true;
    tenthDbRederivePending = false;
    eqUiReportCount = 0;
}

void storeOneChannelWord(int index, quint32 word)
{
    // An index outside the buffer is dropped without a trace; with 256 words, every 8-bit index
    // from 0 to 255 fits.
    if (index >= 0 && index < OneChannelConfigBufferWords)
        oneChannelConfigBuffer[size_t(index)] = word;
}

void storeTwoChannelWord(int index, quint32 word)
{
    // The two-channel buffer holds 78 words, so index 78 and any higher one are ignored.
    if (index >= 0 && index < TwoChannelConfigBufferWords)
        twoChannelConfigBuffer[size_t(index)] = word;
}

} // namespace DeviceState
