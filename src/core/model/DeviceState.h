#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>

// What the program knows about the connected device and the progress of the
// protocol. Plain process-wide values, read anywhere on the GUI thread; only
// sendEnabled and deviceConnected are also cleared by the polling thread.
// This module owns them: code elsewhere changes them through the writers of
// the DeviceState namespace below, never by assignment.

// Frames may be sent (the device answered ready) / a ready device is attached.
extern std::atomic<int> sendEnabled;
extern std::atomic<int> deviceConnected;

// The texts and numbers the status bar shows; texts are empty at start.
struct StatusBarValue
{
    QString device_name;
    QString audio_code;
    QString sampling_rate;
    QString connect_status;
    QString hardware_version;
    QString software_version;
    int eq_num = 0;
    int eq_max_num = 0;
    int device_eq_status = 0;
};
extern StatusBarValue status_bar_value;

// Identity and capabilities.
extern double softwareVersion;
extern bool deviceConfigSupported;
extern bool gainInTenthDb;
extern bool modelIsLunet;
extern bool modelIsPavis;

// Options the device reports.
extern int deviceStandby;
extern int deviceAutoMuteState;

// Stored configurations and upload bookkeeping.
extern int device_config_num;
// The slot the device reported current in this connection; -1 while it has
// not, or when it reported none.
extern int currentDeviceConfig;
extern bool configUploadPending;
// The device identified before its stored configurations came: they are
// listed as soon as their upload is complete.
extern bool configAnnounceAwaitsUpload;
extern int deviceConfigUploaded;
extern int receivedConfigCount;
extern bool factoryAnnounceAllowed;
extern bool tenthDbRederivePending;
extern int eqUiReportCount;

// Raw values of the last two-channel upload per device slot, kept so a later
// EQ-state report can derive the gains again in 0.1 dB units.
struct DeviceConfigRaw
{
    // The preamps and band b (1..10) of one slot, both channels.
    void setPreamps(int slot, quint8 statusL, double gainL, quint8 statusR, double gainR);
    void setBand(int slot, int band, bool right, quint8 status, quint8 type, double frequency, double gain,
                 double q);

    static constexpr int Slots = 10;
    static constexpr int Bands = 10; // bands 1..10 at index 0..9
    using PerSlotByte = std::array<quint8, Slots>;
    using PerSlotDouble = std::array<double, Slots>;
    using PerBandByte = std::array<std::array<quint8, Bands>, Slots>;
    using PerBandDouble = std::array<std::array<double, Bands>, Slots>;

    PerSlotByte rawPreampStatusL{}, rawPreampStatusR{};
    PerSlotDouble rawPreampGainL{}, rawPreampGainR{};
    PerBandByte rawBandStatusL{}, rawBandStatusR{};
    PerBandByte rawBandTypeL{}, rawBandTypeR{};
    PerBandDouble rawBandFreqL{}, rawBandFreqR{};
    PerBandDouble rawBandGainL{}, rawBandGainR{};
    PerBandDouble rawBandQL{}, rawBandQR{};
};
extern DeviceConfigRaw deviceConfigRaw;

// Word collectors of the device's configuration uploads, indexed by a frame's
// current field. The one-channel buffer covers every 8-bit index (201 are
// used); the two-channel buffer holds one 78-word chunk, so its writers must
// test the index.
constexpr int OneChannelConfigBufferWords = 256;
constexpr int TwoChannelConfigBufferWords = 78;
extern std::array<quint32, OneChannelConfigBufferWords> oneChannelConfigBuffer;
extern std::array<quint32, TwoChannelConfigBufferWords> twoChannelConfigBuffer;

namespace DeviceState {
// The connection texts: language 0 Chinese, 1 English; other values give a
// null string, which callers take as "leave unchanged".
QString disconnectedText(int language);
QString connectedText(int language);

// A status-bar label's text: the value with three blanks on each side.
QString labelText(const QString& value);

// Whether a connection text says connected, in either language.
bool isConnectedText(const QString& text);

// The model, rate, audio-code and connection placeholders of a device that is
// not there, for language 0 or 1; other languages leave the four texts alone.
void setPlaceholderTexts(int language);

// The texts of a device that is not (or no longer) there, as set at
// main-window construction and at every disconnection: eq_max_num 10, both
// versions "x.xx", and the placeholders above.
void setDisconnectedTexts(int language);

// Every value back to its program-start value (for tests and a fresh start).
void resetAll();

// ---- Readers ----

// The device has reported its L/R slot mask in this connection. Until then
// nothing that depends on a slot's channel mode is copied, saved or uploaded.
bool lrMaskReported();
// The connected device runs two channels (its EQ state says so).
bool twoChannelDevice();

// ---- Writers ----

// The link: a ready answer came (both 1), or the device is not there (both 0).
void setLinkReady();
void setLinkLost();
// Device writes held while widgets are filled, and released afterwards; both
// only while a device is connected.
void holdSends();
void releaseSends();

// The status bar's values.
void setDeviceName(const QString& name);
void setConnectStatus(const QString& text);
void setAudioCode(const QString& code);
void setSamplingRate(const QString& text);
void setVersionText(bool software, const QString& text);
void setEqNum(int count);
void setEqMaxNum(int count);
void setDeviceEqStatus(int state);

// Identity, capabilities and options.
void setSoftwareVersion(double version);
void setDeviceConfigSupported(bool supported);
void setGainInTenthDb(bool tenthDb);
void setModelIsLunet(bool lunet);
void setModelIsPavis(bool pavis);
void setDeviceStandby(int standby);
void setDeviceAutoMuteState(int state);

// Stored configurations and upload bookkeeping.
void setDeviceConfigNum(int count);
void setCurrentDeviceConfig(int slot);
void setConfigUploadPending(bool pending);
void setConfigAnnounceAwaitsUpload(bool awaits);
void setDeviceConfigUploaded(int uploaded);
void setReceivedConfigCount(int count);
void setFactoryAnnounceAllowed(bool allowed);
void setTenthDbRederivePending(bool pending);
// One more L/R slot mask report; returns how many came since the last clear.
int countEqUiReport();
// The device's configuration values back to their start after a disconnection:
// support, stored count, current slot, auto-mute state, factory announcement,
// tenth-dB re-derivation and the L/R report count.
void clearDeviceConfigValues();
// A word of an upload at `index`; the two-channel collector ignores an index
// beyond its chunk.
void storeOneChannelWord(int index, quint32 word);
void storeTwoChannelWord(int index, quint32 word);
} // namespace DeviceState
