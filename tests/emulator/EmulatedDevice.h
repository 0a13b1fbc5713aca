#pragma once

// The emulated equalizer device behind the hidapi functions of this library.
//
// Tests link the static library `kvemu`, so the program's hid_open/hid_read/
// hid_write reach this model instead of a USB device; a test steers the model
// through EmulatedDevice::instance(). The same model built as libkvemu.so
// replaces the system hidapi when preloaded into the program (README.md).
//
// Every member is thread-safe: the program's receive thread blocks in
// hid_read while its GUI thread writes and the test thread steers.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct hid_device_info;

namespace kvemu {

using Clock = std::chrono::steady_clock;

enum class Model
{
    Lunet,
    Pavis,
    Rodel,
    Sarnik,
    TovraDiscrete,
    Quillon,
    Merrow,
    VaskaDiscrete,
    Halvern,
    Noltrix,
    Unknown
};

struct ModelInfo
{
    Model model;
    const char* name;   // the model name the host shows
    uint32_t deviceId;  // data of the identification report
    bool identifiesBy2; // identifies by the second identification report (no ID word)
    bool namedConfigs;  // keeps named user configurations (else also sends factory presets)
    bool twoChannel;    // default family
    bool tenthDb;       // default gain unit
    uint32_t softwareVersion;
    int userSlots; // how many stored configurations it can keep
};

const std::vector<ModelInfo>& modelTable();
const ModelInfo& modelInfo(Model model);
// Accepts the model name ("Tovra Discrete"), the name without blanks, or any case.
bool modelFromName(const std::string& name, Model* model);

// Codes the device sends or understands (the host's names, for reading tests).
namespace code {
constexpr uint16_t ConnectState = 0x1101;
constexpr uint16_t Echo = 0x1104;
constexpr uint16_t ConfigData = 0x1105;
constexpr uint16_t ConfigUpload = 0x1106;
constexpr uint16_t Sampling = 0x1107;
constexpr uint16_t DeleteConfig = 0x110A;
constexpr uint16_t AddConfig = 0x110B;
constexpr uint16_t RenameConfig = 0x110C;
constexpr uint16_t RenameConfigData = 0x110D;
constexpr uint16_t SwitchConfig = 0x110E;
constexpr uint16_t SaveConfig = 0x110F;
constexpr uint16_t SaveConfigData = 0x1110;
constexpr uint16_t AppQuit = 0x1111;
constexpr uint16_t EqUi = 0x1112;
constexpr uint16_t FactoryUpload = 0x1113;
constexpr uint16_t Standby = 0x1114;
constexpr uint16_t AutoMute = 0x1116;
constexpr uint16_t ImportUserConfig = 0x1119;
constexpr uint16_t AutoMuteQuery = 0x1120;
constexpr uint16_t Sampling2 = 0x1125;
constexpr uint16_t HardwareVersion = 0x1201;
constexpr uint16_t SoftwareVersion = 0x1202;
constexpr uint16_t DeviceId = 0x1203;
constexpr uint16_t EqEnableState = 0x1204;
constexpr uint16_t CurrentConfig = 0x1206;
constexpr uint16_t DeviceId2 = 0x1207;
constexpr uint16_t EqEnableState2 = 0x1208;
constexpr uint16_t CurrentConfig2 = 0x120A;
constexpr uint16_t KeepAlive = 0x9D01;
constexpr uint16_t EqBatch = 0x9E01;
constexpr uint16_t bandRegister(int band, int param)
{
    return uint16_t((0x90 + band) << 8 | param);
}
constexpr uint16_t PreampGain1 = 0x9C01, PreampStatus1 = 0x9C02, PreampGain2 = 0x9C03, PreampStatus2 = 0x9C04;
} // namespace code

// Where the L/R slot mask, the identification and the current-configuration
// report stand in the announcement after a ready answer. A real device may
// put them anywhere after its EQ state; the host must not rely on one place.
enum class AnnounceOrder
{
    ModelDefault, // each model's own: "Tovra Discrete" identifies before its uploads, the rest last
    MaskBeforeId, // uploads, current configuration, mask, identification
    MaskAfterId,  // uploads, current configuration, identification, mask
    MaskLate,     // as MaskAfterId, the mask only after a pause (lateMaskDelayMs)
    IdFirst,      // identification right after the rate, before the uploads; mask last
    NoMask,       // no mask report at all
    // The current-configuration report elsewhere than right after the uploads:
    MaskCurrentId, // mask, current configuration, identification
    MaskIdCurrent, // mask, identification, current configuration
    IdCurrentMask, // identification, current configuration, mask
    IdMaskCurrent, // identification, mask, current configuration
};
constexpr int lateMaskDelayMs = 200;
const char* announceOrderName(AnnounceOrder order);
bool announceOrderFromName(const std::string& name, AnnounceOrder* order);

// One frame's fields.
struct Frame
{
    uint16_t cmd = 0;
    uint32_t data = 0;
    uint8_t total = 1;
    uint8_t current = 1;
    uint8_t protocol = 0x20;
    int32_t sdata() const { return int32_t(data); }
};

// A report the host wrote, exactly as passed to hid_write.
struct WrittenReport
{
    std::vector<uint8_t> bytes;
    Clock::time_point time;
    bool valid = false; // 16 bytes, report ID 0, both marker pairs
    Frame frame;        // decoded from bytes 3..11 when at least 12 bytes came
};

// One filter band of a configuration block (12 bytes on the wire).
struct BlockBand
{
    uint8_t status = 0;
    uint8_t type = 1;
    int8_t gainCode = 0;     // 0.5 dB or 0.1 dB steps
    int32_t frequency = 632; // Hz
    int32_t qCode = 7070;    // Q x 10000
    bool operator==(const BlockBand& o) const
    {
        return status == o.status && type == o.type && gainCode == o.gainCode && frequency == o.frequency &&
               qCode == o.qCode;
    }
};

// A stored configuration in the device's layouts: 39 words for one channel,
// 74 words for two (left then right). Words are little-endian groups of bytes.
struct ConfigBlock
{
    static constexpr int OneChannelWords = 39;
    static constexpr int TwoChannelWords = 74;

    std::string name; // bytes of the 16-byte name field up to its first zero
    uint8_t preampStatus[2] = {0, 0};
    uint32_t preampCode[2] = {0x02000000, 0x02000000}; // 0 dB
    BlockBand bands[2][11];

    std::vector<uint32_t> toWords(bool twoChannel) const;
    static ConfigBlock fromWords(const std::vector<uint32_t>& words, bool twoChannel);
    static std::vector<uint8_t> wordsToBytes(const std::vector<uint32_t>& words);
    static std::vector<uint32_t> bytesToWords(const std::vector<uint8_t>& bytes);
};

class EmulatedDevice
{
public:
    static EmulatedDevice& instance();

    // Back to the defaults: absent, model Rodel, ready at once, 48 kHz, no
    // keep-alive, default stored and factory configurations, nothing
    // recorded, nothing pending. Open handles become dead (reads return -1).
    void reset();

    // ---- Presence -------------------------------------------------------
    void plug();
    // Wakes every blocked read with -1; queued reports are dropped.
    void unplug();
    bool isPlugged() const;
    // Plug or unplug after a delay, also while nobody calls in.
    void schedulePlug(bool plugged, int afterMs);
    void setVendorProduct(uint16_t vendorId, uint16_t productId);

    // ---- What the device is ---------------------------------------------
    // Sets the model's identity and its defaults: family, gain unit, firmware,
    // user slots, whether factory presets are sent; rebuilds default
    // stored and factory configurations.
    void setModel(Model model);
    Model model() const;
    void setDeviceId(uint32_t id); // e.g. an identifier no model has
    // Version words: hexadecimal digits read as hundredths (0x149 is 1.49).
    void setFirmware(uint32_t hardwareWord, uint32_t softwareWord);
    // One-channel or two-channel layout, gains in 0.1 dB or 0.5 dB, EQ on or
    // off; sets the EQ state byte to match (0/1, 128/129, 192/193, 194).
    void setFamily(bool twoChannel, bool tenthDb, bool eqOn = true);
    // The EQ state byte itself (decides what the host thinks the family is).
    void setEqState(int state);
    int eqState() const;
    bool twoChannel() const;
    bool tenthDb() const;
    void setSampleRate(uint32_t hz);
    void setStandby(int standby);
    void setMuteSetting(int mute);
    // Codes used for reports that exist under two codes (defaults 0x1125,
    // 0x1204, 0x1206).
    void setReportCodes(uint16_t sampling, uint16_t eqState, uint16_t currentConfig);
    // Send configuration words as 0x1105 frames (the completing frame and
    // chunk starts stay 0x1106).
    void setWordsAsDataFrames(bool on);

    // ---- Connection answers ---------------------------------------------
    // A ready device answers the connect command with its ready word and then
    // announces itself (versions, EQ state, standby, rate, uploads, current
    // configuration, L/R mask, identification).
    void setReady(bool ready);
    // The next n connect commands are answered "not ready" before it is ready.
    void setNotReadyAnswers(int n);
    void setStateWords(uint32_t readyWord, uint32_t notReadyWord); // defaults 1 and 0
    // Whether a ready answer is followed by the announcement (default on).
    void setAutoAnnounce(bool on);
    // Where the mask and the identification stand in the announcement.
    void setAnnounceOrder(AnnounceOrder order);
    AnnounceOrder announceOrder() const;
    // Which uploads the announcement holds (defaults from the model).
    void setUploads(bool storedConfigs, bool factoryConfigs);
    // Delay before every report the device queues from now on.
    void setReplyDelay(int ms);
    // Keep-alive frames of its own every ms while a handle is open (0: none).
    void setKeepAliveInterval(int ms);
    // Drops off the bus (as an unplug) when it hears the quit command, like a
    // device that resets once its host program ends (default off).
    void setUnplugOnQuit(bool on);

    // ---- Stored configurations --------------------------------------------
    // Word vectors in the current family's layout.
    void setStoredConfigs(const std::vector<std::vector<uint32_t>>& blocks);
    std::vector<std::vector<uint32_t>> storedConfigs() const;
    // Stored slot `slot` read in the current layout: name, both channels'
    // preamp and bands (a one-channel block gives its channel twice).
    ConfigBlock storedConfig(int slot) const;
    int storedConfigCount() const;
    int userSlots() const;
    void setUserSlots(int slots);
    void setFactoryConfigs(const std::vector<std::vector<uint32_t>>& blocks); // five one-channel blocks
    std::vector<std::vector<uint32_t>> factoryConfigs() const;
    // The current slot (-1 none), as chosen on the device itself or on
    // another host while this one was away; nothing is reported.
    void setCurrentConfig(int slot);
    int currentConfig() const;
    // Whether the announcement says which slot is current (default on).
    void setReportsCurrentConfig(bool on);
    // The device's own preset button: the next stored slot becomes current
    // (after the last, the first); a connected device reports it.
    void pressPresetButton();
    void setLrMask(uint32_t mask);
    uint32_t lrMask() const;
    // Default contents for the current family and gain unit.
    static ConfigBlock defaultStoredConfig(int slot, bool tenthDb);
    static std::vector<ConfigBlock> defaultFactoryConfigs();

    // ---- Registers and options the host wrote ------------------------------
    std::optional<uint32_t> registerValue(uint16_t code) const;
    std::map<uint16_t, uint32_t> registers() const;
    // What the device plays, as register values: the current configuration's
    // (loaded at every switch, and when the current configuration or the
    // stored ones are set), then every band or preamp register written since.
    std::map<uint16_t, uint32_t> played() const;
    std::optional<uint32_t> playedValue(uint16_t code) const;
    // What the right output sounds like, under channel-2 register codes: the
    // channel-2 registers while the current slot's mask bit is set ("L/R"),
    // else the channel-1 ones (the left table on both channels). A one-channel
    // device plays its one channel on both sides.
    std::map<uint16_t, uint32_t> heardRight() const;
    int registerWrites() const;   // band and preamp register frames received
    int batchesCompleted() const; // 0x9E01 1 ... 0x9E01 0 pairs
    bool inBatch() const;
    int muteSetting() const;
    int quitCommands() const;
    int lastImportSlot() const; // -1 none
    int connectCommands() const;

    // ---- Reports the device sends now ---------------------------------------
    // Raw bytes as one read delivers them (any length 0..64, malformed too).
    void injectReport(const std::vector<uint8_t>& bytes);
    void injectFrame(const Frame& frame);
    void injectFrame(uint16_t cmd, uint32_t data, uint8_t total = 1, uint8_t current = 1,
                     uint8_t protocol = 0x20);
    void announce(); // the whole announcement as after a ready answer
    void sendConnectState(bool ready);
    void sendVersions();
    void sendEqState();
    void sendSampleRate();
    void sendStandby();
    void sendMute();
    void sendIdentification();
    void sendStoredConfigUpload();
    void sendFactoryConfigUpload();
    void sendCurrentConfig();
    void sendLrMask();
    void sendKeepAlive(uint32_t data);
    void sendEcho(uint32_t data);
    size_t pendingReports() const;
    // Reports delivered to readers so far.
    std::vector<std::vector<uint8_t>> deliveredReports() const;

    // ---- Recorded traffic ----------------------------------------------------
    std::vector<WrittenReport> written() const;
    std::vector<Frame> writtenFrames() const; // valid reports only, in order
    size_t writtenCount() const;
    void clearWritten();
    // Wait until at least n reports were written since the last clear.
    bool waitForWritten(size_t n, int timeoutMs) const;
    // Wait until `count` valid frames with this command were written.
    bool waitForCommand(uint16_t cmd, int count, int timeoutMs) const;
    // Wait until some thread is blocked in a read.
    bool waitForBlockedReader(int timeoutMs) const;
    bool waitForOpenHandles(int n, int timeoutMs) const;

    // ---- Handles ---------------------------------------------------------------
    int openAttempts() const;
    int enumerations() const; // hid_enumerate calls
    int successfulOpens() const;
    int openHandles() const; // opened and not yet closed
    int blockedReaders() const;
    // Times a waiting read woke (a report, a plug change, a timer or its deadline).
    int readWakeups() const;

    // ---- Behind the hidapi functions (EmulatedHid.cpp) -----------------------------
    struct Handle;
    Handle* open(uint16_t vendorId, uint16_t productId);
    bool matches(uint16_t vendorId, uint16_t productId) const;
    void noteEnumeration();
    uint16_t vendorId() const;
    uint16_t productId() const;
    std::string modelName() const;
    int read(Handle* handle, uint8_t* data, size_t length, int timeoutMs);
    int write(Handle* handle, const uint8_t* data, size_t length);
    void setNonBlocking(Handle* handle, bool nonBlocking);
    void close(Handle* handle);
    hid_device_info* deviceInfo(Handle* handle);
    // Applies KVEMU_* environment variables (the preloaded library).
    void configureFromEnvironment();

private:
    EmulatedDevice();
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kvemu
