/*
 * Emulates a USB HID device in memory for tests. One EmulatedDevice owns a State guarded by a
 * single mutex, and an hidapi-facing layer calls open, read, write and close on it with Handle
 * pointers. Host writes are parsed into frames that update registers, stored configuration slots
 * and counters, and may queue reply reports. Read hands those reports out once they are due, and
 * along the way applies signal requests, scheduled plug changes and keep-alive timers. Slots are
 * kept as word vectors and converted through ConfigBlock's byte layout whenever they are played,
 * renamed or reshaped.
 */
#include "EmulatedDevice.h"

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <mutex>
#include <set>

namespace kvemu {

namespace {

// Looked up by modelInfo and modelFromName; the last row is what modelInfo returns for a model it
// cannot find, so it must stay last.
const std::vector<ModelInfo> kModels = {
    {Model::Lunet, "Lunet", 0x4B560110, false, true, true, true, 0x120, 3},
    {Model::Pavis, "Pavis", 0x4B560120, false, true, true, true, 0x120, 3},
    {Model::Rodel, "Rodel", 0x4B560130, false, true, true, false, 0x110, 10},
    {Model::Sarnik, "Sarnik", 0x4B560140, false, true, false, false, 0x149, 5},
    {Model::TovraDiscrete, "Tovra Discrete", 0x4B560150, false, false, true, false, 0x100, 10},
    {Model::Quillon, "Quillon", 0x4B560160, false, false, false, false, 0x100, 5},
    {Model::Merrow, "Merrow", 0x4B560180, false, true, false, false, 0x113, 5},
    {Model::VaskaDiscrete, "Vaska Discrete", 0x4B560190, false, true, true, false, 0x110, 10},
    {Model::Halvern, "Halvern", 0x4B5601A0, false, true, false, false, 0x29, 5},
    {Model::Noltrix, "Noltrix", 0, true, true, true, false, 0x110, 10},
    {Model::Unknown, "Device", 0x4B560170, false, true, false, false, 0x100, 5},
};

constexpr int OneChannelUploadWords = 201; // five blocks, the count at 195
constexpr int OneChannelCountWord = 195;
// Total words of the factory upload, sent as one run of frames whose current index counts from 0
// to 198.
constexpr int FactoryUploadWords = 199;
// Words sent per stored slot in the two-channel upload; fitted zero-pads shorter blocks and cuts
// longer ones to this size.
constexpr int TwoChannelChunkWords = 78;
// Most stored slots a one-channel device uploads, and the cap that applyModel and setFamily put on
// its user slots.
constexpr int StoredBlocksOneChannel = 5;

// SIGUSR1 in the preloaded library toggles presence; SIGUSR2 presses the
// device's preset button.
std::atomic<int> g_toggleRequests{0};
// The handlers only bump these counters, because taking the state mutex inside a signal handler is
// not allowed. processTimers later replays each increment under the lock, so two toggles between
// checks unplug and then replug.
std::atomic<int> g_presetRequests{0};
// Set once through exchange, so a second configuration never installs the handlers again or
// reapplies the poll slice.
std::atomic<bool> g_signalsInstalled{false};
extern "C" void onToggleSignal(int)
{
    g_toggleRequests.fetch_add(1);
}
extern "C" void onPresetSignal(int)
{
    g_presetRequests.fetch_add(1);
}

// Stores v little-endian: 0x11223344 written at 'at' becomes the bytes 44 33 22 11. The caller
// must supply at least at+4 bytes.
void putLe32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
// Inverse of putLe32: byte at+i supplies bits 8*i and up of the result.
uint32_t getLe32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Normalizes names for comparison by dropping spaces, underscores and dashes and lowercasing the
// rest, so "Two Word", "two_word" and "TWO-WORD" all become "twoword".
std::string lower(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '_' && c != '-')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Widens byte by byte, so each char becomes one wchar_t and ASCII text keeps its characters.
std::wstring widen(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

} // namespace

const std::vector<ModelInfo>& modelTable()
{
    return kModels;
}

// Linear search by enum value; a model without a row gets the last row.
const ModelInfo& modelInfo(Model model)
{
    for (const ModelInfo& m : kModels)
        if (m.model == model)
            return m;
    return kModels.back();
}

// Matches a row's name after normalizing both sides, and also matches the word "unknown" to the
// Unknown row. *model is written only when it returns true.
bool modelFromName(const std::string& name, Model* model)
{
    for (const ModelInfo& m : kModels) {
        if (lower(m.name) == lower(name) || (m.model == Model::Unknown && lower(name) == "unknown")) {
            *model = m.model;
            return true;
        }
    }
    return false;
}

// ---- Configuration blocks ------------------------------------------------

std::vector<uint8_t> ConfigBlock::wordsToBytes(const std::vector<uint32_t>& words)
{
    // Packs each word as four little-endian bytes, so word i lands at byte 4*i.
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        putLe32(bytes, 4 * i, words[i]);
    return bytes;
}

std::vector<uint32_t> ConfigBlock::bytesToWords(const std::vector<uint8_t>& bytes)
{
    // Rounds up to whole words and zero-fills. Five bytes give two words, with the fifth byte
    // alone in the low byte of the second word.
    std::vector<uint32_t> words((bytes.size() + 3) / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        words[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    return words;
}

std::vector<uint32_t> ConfigBlock::toWords(bool twoChannel) const
{
    // The byte image starts zeroed, so unused bands, padding bytes and the end of the name stay 0.
    std::vector<uint8_t> b((twoChannel ? TwoChannelWords : OneChannelWords) * 4, 0);
    // At most 15 name bytes are copied, which leaves byte 15 as the zero that fromWords stops at.
    std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), 15));
    const int channels = twoChannel ? 2 : 1;
    for (int ch = 0; ch < channels; ++ch) {
        // Each channel's preamp status byte sits at byte 16+8*ch, and its 32-bit code at 20+8*ch.
        b[16 + 8 * ch] = preampStatus[ch];
        putLe32(b, 20 + 8 * ch, preampCode[ch]);
        // A one-channel band area starts at byte 24. With two channels it starts at 32 and at 164,
        // which is 32 plus 11 bands of 12 bytes, so the second channel directly follows the first.
        const size_t base = twoChannel ? (ch == 0 ? 32 : 164) : 24;
        for (int k = 0; k < 11; ++k) {
            const BlockBand& band = bands[ch][k];
            // Each band takes 12 bytes: status, type, gain code, one pad byte, then frequency and
            // Q code as little-endian 32-bit values.
            const size_t at = base + 12 * k;
            b[at] = band.status;
            b[at + 1] = band.type;
            b[at + 2] = uint8_t(band.gainCode);
            putLe32(b, at + 4, uint32_t(band.frequency));
            putLe32(b, at + 8, uint32_t(band.qCode));
        }
    }
    return bytesToWords(b);
}

ConfigBlock ConfigBlock::fromWords(const std::vector<uint32_t>& words, bool twoChannel)
{
    // A short input is zero-padded and a long one cut to the layout size, so every offset read
    // below is in range.
    std::vector<uint32_t> w = words;
    w.resize(twoChannel ? TwoChannelWords : OneChannelWords, 0);
    const std::vector<uint8_t> b = wordsToBytes(w);
    ConfigBlock c;
    // The name is read up to the first zero byte, or at most 16 bytes.
    for (int i = 0; i < 16 && b[i]; ++i)
        c.name += char(b[i]);
    const int channels = twoChannel ? 2 : 1;
    for (int ch = 0; ch < channels; ++ch) {
        c.preampStatus[ch] = b[16 + 8 * ch];
        c.preampCode[ch] = getLe32(b, 20 + 8 * ch);
        const size_t base = twoChannel ? (ch == 0 ? 32 : 164) : 24;
        for (int k = 0; k < 11; ++k) {
            const size_t at = base + 12 * k;
            BlockBand& band = c.bands[ch][k];
            band.status = b[at];
            band.type = b[at + 1];
            // Gain codes are signed: the byte 0xF6 reads back as -10.
            band.gainCode = int8_t(b[at + 2]);
            band.frequency = int32_t(getLe32(b, at + 4));
            band.qCode = int32_t(getLe32(b, at + 8));
        }
    }
    // A one-channel block holds only channel 0. Mirroring it into channel 1 lets play and
    // heardRight treat every block as having two channels.
    if (!twoChannel) {
        c.preampStatus[1] = c.preampStatus[0];
        c.preampCode[1] = c.preampCode[0];
        std::copy(std::begin(c.bands[0]), std::end(c.bands[0]), std::begin(c.bands[1]));
    }
    return c;
}

// ---- The device --------------------------------------------------------------

struct EmulatedDevice::Handle
{
    // A handle stays valid only while its generation matches the state's. Any unplug or reset
    // bumps the state's generation, and every older handle then fails reads and writes.
    uint64_t generation = 0;
    bool closed = false;
    bool nonBlocking = false;
    int users = 0; // threads inside read on this handle
    // Its string pointers point into path, serial, manufacturer and product below, so the info
    // stays valid exactly as long as the handle does.
    hid_device_info info{};
    std::string path;
    std::wstring manufacturer, product, serial;
};

struct EmulatedDevice::State
{
    // One mutex guards every State field. cv wakes test observers that wait for written reports,
    // open handles or blocked readers.
    mutable std::mutex m;
    mutable std::condition_variable cv;
    // A read waits on its own condition: a device's read does not wake for
    // the host's own writes, only for a report, a plug change or a timer.
    std::condition_variable readable;

    // Called whenever something a reader or observer may wait for changes: plug state, queued
    // reports, timers or handles.
    void wakeAll()
    {
        cv.notify_all();
        readable.notify_all();
    }

    bool plugged = false;
    // Bumped on each unplug and each reset; open copies it into the new handle.
    uint64_t generation = 1;
    uint16_t vid = 0x2B47, pid = 0x7C51;

    Model model = Model::Rodel;
    std::string name;
    uint32_t deviceId = 0;
    bool identifiesBy2 = false;
    uint32_t hardwareWord = 0x100, softwareWord = 0x110;
    int eqState = 129;
    bool twoChannel = true, tenthDb = false;
    uint32_t rate = 48000;
    int standby = 0;
    int mute = 0;
    uint16_t samplingCode = code::Sampling2, eqStateCode = code::EqEnableState,
             currentConfigCode = code::CurrentConfig;
    // When set, the upload sequences send their inner words with ConfigData instead of
    // ConfigUpload. sendStoredUpload decides which frames keep ConfigUpload.
    bool wordsAsData = false;

    bool ready = true;
    // How many ConnectState queries are still answered with notReadyWord before a ready answer is
    // given, even while ready is true.
    int notReadyLeft = 0;
    uint32_t readyWord = 1, notReadyWord = 0;
    bool autoAnnounce = true;
    AnnounceOrder order = AnnounceOrder::ModelDefault;
    bool sendStored = true, sendFactory = false;
    int replyDelayMs = 0;
    bool unplugOnQuit = false;
    int keepAliveMs = 0;
    uint32_t keepAliveData = 0;
    // The next time keepAlive queues a KeepAlive frame; it is reset at open and whenever the
    // interval changes.
    Clock::time_point nextKeepAlive{};

    // Each slot is a word vector in the current layout, one or two channels. fitted pads or cuts
    // incoming blocks to that size.
    std::vector<std::vector<uint32_t>> stored;
    int userSlots = 10;
    std::vector<std::vector<uint32_t>> factory;
    // The selected slot. A value from 0 up is a stored slot, 5 and above may name a factory preset
    // (see play), and a negative value selects nothing.
    int currentConfig = 0;
    bool reportsCurrent = true;
    // When bit n is set, slot n keeps separate channel settings; heardRight reads this.
    uint32_t lrMask = 0;
    // What happens at each plug-in after an unplug (KVEMU_AWAY): a slot
    // chosen on the device, or "+" for a configuration added elsewhere.
    std::vector<std::string> awaySteps;
    size_t awayNext = 0;
    bool wasUnplugged = false;

    // Holds only the values the host wrote to band and preamp registers. played additionally holds
    // what the current slot provides.
    std::map<uint16_t, uint32_t> regs;
    // What it plays: the current configuration's values, then every register written since.
    std::map<uint16_t, uint32_t> played;
    // importSlot stays -1 until the host sends ImportUserConfig.
    int regWrites = 0, batches = 0, quitCount = 0, importSlot = -1, connectCount = 0;
    bool inBatch = false;
    // Reassembly buffers for the multi-frame AddConfig, SaveConfigData and RenameConfigData
    // commands.
    std::vector<uint32_t> addBuf, saveBuf, renameBuf;
    int saveSlot = -1, renameSlot = -1;

    struct Pending
    {
        std::vector<uint8_t> bytes;
        Clock::time_point due;
    };
    // Reply reports in delivery order; due times never decrease along the queue (see queueBytes).
    std::deque<Pending> queue;
    std::vector<std::vector<uint8_t>> delivered;
    std::vector<WrittenReport> written;

    // blocked counts threads inside read. readWakeups counts every return from a wait inside read,
    // which shows how often readers wake up.
    int openAttempts = 0, opens = 0, blocked = 0, enumerations = 0, readWakeups = 0;
    // The open handles. read, write and the other handle calls reject any pointer not in this set.
    std::set<Handle*> live;
    // A plug or unplug due at 'at'. processTimers applies these in the order they were added.
    struct Scheduled
    {
        Clock::time_point at;
        bool plug;
    };
    std::vector<Scheduled> scheduled;
    // Signal counts already applied, compared against the atomic counters to catch up on the rest.
    int seenToggles = 0;
    int seenPresses = 0;
    int pollSliceMs = 0; // > 0 while presence can change by signal
    FILE* trace = nullptr;
    // 0: every trace line is on disk at once; else lines are held until one
    // comes this long after the last writing, a close, or the process's exit.
    int traceFlushMs = 0;
    Clock::time_point traceFlushed = Clock::now();
    // The preloaded library keeps no records: nobody reads them there, and a
    // long run would grow them without end (the trace file holds the traffic).
    bool keepRecords = true;
    Clock::time_point start = Clock::now();

    // ---- helpers, all called with m held ----

    int layoutWords() const
    {
        return twoChannel ? ConfigBlock::TwoChannelWords : ConfigBlock::OneChannelWords;
    }

    void setPlugged(bool on)
    {
        // Repeating the current state does nothing: no trace line, no generation bump and no away
        // step.
        if (on == plugged)
            return;
        plugged = on;
        if (!on) {
            // Bumping the generation ends every open handle, and clearing the queue drops unread
            // replies.
            ++generation;
            queue.clear();
            // This is set only here, so the first plug-in after construction or reset neither
            // takes an away step nor replays the slot.
            wasUnplugged = true;
        } else if (wasUnplugged) {
            // Unplugged, it lost its power: what the host wrote and did not
            // store is gone, and it plays its current slot as stored.
            if (awayNext < awaySteps.size())
                takeAwayStep(awaySteps[awayNext++]);
            play(currentConfig);
        }
        traceLine(on ? "plugged" : "unplugged");
        wakeAll();
    }

    void takeAwayStep(const std::string& step)
    {
        // "+" appends a default configuration named after its new slot number and selects it, but
        // only while a user slot is free. With 3 slots stored and 10 allowed, it becomes slot 3,
        // named "Added 4".
        if (step == "+") {
            if (int(stored.size()) >= userSlots)
                return;
            ConfigBlock c = defaultStoredConfig(int(stored.size()), tenthDb);
            c.name = "Added " + std::to_string(stored.size() + 1);
            stored.push_back(c.toWords(twoChannel));
            currentConfig = int(stored.size()) - 1;
            return;
        }
        // Any other step is a slot number. atoi gives 0 for text that is not a number, and there
        // is no range check here: play ignores a slot that holds nothing.
        currentConfig = std::atoi(step.c_str());
    }

    // The preset button: the next stored slot; a connected device reports it.
    void pressPresetButton()
    {
        const int count = int(stored.size());
        if (count == 0)
            return;
        // Cycles through the stored slots: with 3 stored, slot 2 goes to 0, and a negative
        // selection starts at 0. A factory selection such as 7 also wraps by the modulo, here to
        // 1.
        currentConfig = currentConfig < 0 ? 0 : (currentConfig + 1) % count;
        play(currentConfig);
        traceLine("preset button");
        // Reported only when plugged with a handle open, so a press with no host connected changes
        // the slot silently.
        if (plugged && !live.empty())
            queueFrame(currentConfigCode, uint32_t(currentConfig));
    }

    void processTimers(Clock::time_point now)
    {
        // Replays signal requests counted since the last call. Each toggle flips the plug state
        // through setPlugged, with all of its side effects.
        const int toggles = g_toggleRequests.load();
        while (seenToggles < toggles) {
            ++seenToggles;
            setPlugged(!plugged);
        }
        const int presses = g_presetRequests.load();
        while (seenPresses < presses) {
            ++seenPresses;
            pressPresetButton();
        }
        // Scheduled changes that are due are applied and removed; later ones stay so that read can
        // wake for them.
        for (auto it = scheduled.begin(); it != scheduled.end();) {
            if (it->at <= now) {
                setPlugged(it->plug);
                it = scheduled.erase(it);
            } else {
                ++it;
            }
        }
    }

    void traceLine(const char* text, bool flush = false)
    {
        if (!trace)
            return;
        // The time stamp is seconds since the state was created, printed with four decimals.
        const Clock::time_point now = Clock::now();
        const double t = std::chrono::duration<double>(now - start).count();
        std::fprintf(trace, "%10.4f %s\n", t, text);
        if (flush || traceFlushMs <= 0 || now - traceFlushed >= std::chrono::milliseconds(traceFlushMs)) {
            std::fflush(trace);
            traceFlushed = now;
        }
    }

    void traceBytes(const char* dir, const uint8_t* data, size_t n)
    {
        if (!trace)
            return;
        // Each byte is written as two uppercase hex digits after a space, so the bytes 0x22 0x0A
        // trace as "R 22 0A".
        static const char digits[] = "0123456789ABCDEF";
        std::string line = dir;
        for (size_t i = 0; i < n; ++i) {
            line += ' ';
            line += digits[data[i] >> 4];
            line += digits[data[i] & 15];
        }
        traceLine(line.c_str());
    }

    void queueBytes(std::vector<uint8_t> bytes)
    {
        // due is never earlier than that of the last queued report. A report with a shorter delay
        // therefore cannot overtake one with a longer delay: after a frame queued 200 ms late, a
        // reply with no delay also waits those 200 ms.
        Clock::time_point due = Clock::now() + std::chrono::milliseconds(replyDelayMs);
        if (!queue.empty())
            due = std::max(due, queue.back().due); // keep the order
        queue.push_back({std::move(bytes), due});
        wakeAll();
    }

    void queueFrame(uint16_t cmd, uint32_t data, uint8_t total = 1, uint8_t current = 1,
                    uint8_t protocol = 0x20)
    {
        // Reply layout, 16 bytes in all: two fixed leading bytes, protocol, total, current, the
        // command big-endian, the data big-endian, two zero bytes, two fixed trailing bytes and a
        // final zero. There is no report ID byte in front.
        queueBytes({0x22, 0x33, protocol, total, current, uint8_t(cmd >> 8), uint8_t(cmd),
                    uint8_t(data >> 24), uint8_t(data >> 16), uint8_t(data >> 8), uint8_t(data), 0x00, 0x00,
                    0x66, 0x77, 0x00});
    }

    std::vector<uint32_t> fitted(const std::vector<uint32_t>& block, int words) const
    {
        // Returns a copy of the block, zero-padded or cut to the given number of words.
        std::vector<uint32_t> w = block;
        w.resize(size_t(words), 0);
        return w;
    }

    void sendStoredUpload()
    {
        if (twoChannel) {
            // Two-channel upload: first a header frame with total 2 and current 0 carrying the
            // slot count (at most 10), then each slot as its own run of frames indexed 0 to 77.
            const int n = int(std::min<size_t>(stored.size(), 10));
            queueFrame(code::ConfigUpload, uint32_t(n), 2, 0);
            for (int c = 0; c < n; ++c) {
                const std::vector<uint32_t> w = fitted(stored[size_t(c)], TwoChannelChunkWords);
                for (int i = 0; i < TwoChannelChunkWords; ++i) {
                    // The first and last frame of each slot's run stay ConfigUpload even when
                    // wordsAsData is on.
                    const bool edge = i == 0 || i == TwoChannelChunkWords - 1;
                    queueFrame(wordsAsData && !edge ? code::ConfigData : code::ConfigUpload, w[size_t(i)],
                               TwoChannelChunkWords, uint8_t(i));
                }
            }
            return;
        }
        // One-channel upload: up to five slots are packed back to back into one zeroed word array,
        // and the slot count goes into word 195. The array is sent as a single run of frames
        // indexed 0 to 200, where only the last frame stays ConfigUpload when wordsAsData is on.
        std::vector<uint32_t> w(OneChannelUploadWords, 0);
        const int n = int(std::min<size_t>(stored.size(), StoredBlocksOneChannel));
        for (int c = 0; c < n; ++c) {
            const std::vector<uint32_t> block = fitted(stored[size_t(c)], ConfigBlock::OneChannelWords);
            std::copy(block.begin(), block.end(), w.begin() + c * ConfigBlock::OneChannelWords);
        }
        w[OneChannelCountWord] = uint32_t(n);
        for (int i = 0; i < OneChannelUploadWords; ++i) {
            const bool last = i == OneChannelUploadWords - 1;
            queueFrame(wordsAsData && !last ? code::ConfigData : code::ConfigUpload, w[size_t(i)],
                       OneChannelUploadWords, uint8_t(i));
        }
    }

    void sendFactoryUpload()
    {
        std::vector<uint32_t> w(FactoryUploadWords, 0);
        // Up to five factory blocks in the one-channel layout are packed back to back; the
        // remaining words stay zero.
        for (size_t c = 0; c < std::min<size_t>(factory.size(), 5); ++c) {
            const std::vector<uint32_t> block = fitted(factory[c], ConfigBlock::OneChannelWords);
            std::copy(block.begin(), block.end(), w.begin() + long(c) * ConfigBlock::OneChannelWords);
        }
        for (int i = 0; i < FactoryUploadWords; ++i)
            queueFrame(code::FactoryUpload, w[size_t(i)], FactoryUploadWords, uint8_t(i));
    }

    void sendIdentification()
    {
        // Devices that identify by DeviceId2 send 0 as the data; all others send their deviceId.
        if (identifiesBy2)
            queueFrame(code::DeviceId2, 0);
        else
            queueFrame(code::DeviceId, deviceId);
    }

    void queueLateFrame(uint16_t cmd, uint32_t data, int extraMs)
    {
        // Raises the delay for this one frame only. queueBytes then makes everything queued after
        // it wait at least as long.
        const int saved = replyDelayMs;
        replyDelayMs += extraMs;
        queueFrame(cmd, data);
        replyDelayMs = saved;
    }

    void announce()
    {
        AnnounceOrder how = order;
        // ModelDefault becomes IdFirst for one particular model and MaskBeforeId for every other
        // model.
        if (how == AnnounceOrder::ModelDefault)
            how = model == Model::TovraDiscrete ? AnnounceOrder::IdFirst : AnnounceOrder::MaskBeforeId;
        // Every order starts with the versions, EQ state, standby and sample rate, always in this
        // sequence.
        queueFrame(code::HardwareVersion, hardwareWord);
        queueFrame(code::SoftwareVersion, softwareWord);
        queueFrame(eqStateCode, uint32_t(eqState));
        queueFrame(code::Standby, uint32_t(standby));
        queueFrame(samplingCode, rate);
        if (how == AnnounceOrder::IdFirst)
            sendIdentification();
        if (sendStored)
            sendStoredUpload();
        if (sendFactory)
            sendFactoryUpload();
        // Where the current-config frame goes: after both mask and identification for the two
        // "current last" orders, and between them for the two "current between" orders. For every
        // other order it comes right after the uploads.
        const bool currentLast = how == AnnounceOrder::MaskIdCurrent || how == AnnounceOrder::IdMaskCurrent;
        const bool currentBetween =
            how == AnnounceOrder::MaskCurrentId || how == AnnounceOrder::IdCurrentMask;
        // Queues the current slot only when reportsCurrent is on, so turning that off removes the
        // frame from every order.
        auto current = [this] {
            if (reportsCurrent)
                queueFrame(currentConfigCode, uint32_t(currentConfig));
        };
        if (!currentLast && !currentBetween)
            current();
        switch (how) {
        case AnnounceOrder::ModelDefault:
        case AnnounceOrder::MaskBeforeId:
            queueFrame(code::EqUi, lrMask);
            sendIdentification();
            break;
        case AnnounceOrder::MaskAfterId:
            sendIdentification();
            queueFrame(code::EqUi, lrMask);
            break;
        case AnnounceOrder::MaskLate:
            sendIdentification();
            // The mask follows identification after an extra lateMaskDelayMs, and every report
            // queued later waits along with it.
            queueLateFrame(code::EqUi, lrMask, lateMaskDelayMs);
            break;
        case AnnounceOrder::IdFirst:
            // For this order, identification was already sent before the uploads.
            queueFrame(code::EqUi, lrMask);
            break;
        case AnnounceOrder::NoMask:
            sendIdentification();
            break;
        case AnnounceOrder::MaskCurrentId:
        case AnnounceOrder::MaskIdCurrent:
            queueFrame(code::EqUi, lrMask);
            if (currentBetween)
                current();
            sendIdentification();
            break;
        case AnnounceOrder::IdCurrentMask:
        case AnnounceOrder::IdMaskCurrent:
            sendIdentification();
            if (currentBetween)
                current();
            queueFrame(code::EqUi, lrMask);
            break;
        }
        if (currentLast)
            current();
    }

    // The configuration of `slot` becomes what the device plays: a stored one,
    // or a factory preset in slots 5..9 of a device that sends them.
    void play(int slot)
    {
        // A stored slot takes precedence. Only a device that sends factory presets maps slots from
        // 5 up onto the factory list, read in the one-channel layout. Any other slot changes
        // nothing, not even the trace.
        const std::vector<uint32_t>* words = nullptr;
        bool two = twoChannel;
        if (slot >= 0 && slot < int(stored.size())) {
            words = &stored[size_t(slot)];
        } else if (sendFactory && slot >= 5 && slot < 5 + int(factory.size())) {
            words = &factory[size_t(slot - 5)];
            two = false;
        }
        if (!words)
            return;
        const ConfigBlock c = ConfigBlock::fromWords(*words, two);
        // Both channels are always written; a one-channel block already has channel 0 mirrored
        // into channel 1 by fromWords.
        for (int ch = 0; ch < 2; ++ch) {
            played[uint16_t(code::PreampGain1 + 2 * ch)] = c.preampCode[ch];
            played[uint16_t(code::PreampStatus1 + 2 * ch)] = c.preampStatus[ch];
            for (int k = 0; k < 11; ++k) {
                const BlockBand& b = c.bands[ch][k];
                // Band parameters 1 to 5 belong to the first channel and 6 to 10 to the second,
                // which heardRight relies on.
                const int p = 5 * ch;
                played[code::bandRegister(k + 1, p + 1)] = b.type;
                played[code::bandRegister(k + 1, p + 2)] = uint32_t(b.frequency);
                played[code::bandRegister(k + 1, p + 3)] = uint32_t(int32_t(b.gainCode));
                played[code::bandRegister(k + 1, p + 4)] = uint32_t(b.qCode);
                played[code::bandRegister(k + 1, p + 5)] = b.status;
            }
        }
        if (trace) {
            const std::string line = "plays slot " + std::to_string(slot) + " \"" + c.name + "\"";
            traceLine(line.c_str());
            tracePlayed();
        }
    }

    // What band 1 and the preamp of each channel play, for a reader of the trace.
    void tracePlayed()
    {
        if (!trace)
            return;
        // A missing entry prints as 0 instead of throwing from at.
        auto v = [this](uint16_t code) { return played.count(code) ? int32_t(played.at(code)) : 0; };
        char text[160];
        std::snprintf(text, sizeof text, "plays preamp %d/%d %d/%d, band 1 %d Hz gain %d / %d Hz gain %d",
                      v(code::PreampStatus1), v(code::PreampGain1), v(code::PreampStatus2), v(code::PreampGain2),
                      v(code::bandRegister(1, 2)), v(code::bandRegister(1, 3)), v(code::bandRegister(1, 7)),
                      v(code::bandRegister(1, 8)));
        traceLine(text);
    }

    // Merges the host's register writes into a stored block. Values the host wrote override the
    // block, unwritten ones keep what the block held, and the result is written back in the
    // current layout.
    void applyRegistersTo(std::vector<uint32_t>& words)
    {
        ConfigBlock c = ConfigBlock::fromWords(words, twoChannel);
        auto reg = [this](uint16_t code, auto apply) {
            auto it = regs.find(code);
            if (it != regs.end())
                apply(it->second);
        };
        for (int ch = 0; ch < 2; ++ch) {
            reg(uint16_t(code::PreampGain1 + 2 * ch), [&](uint32_t v) { c.preampCode[ch] = v; });
            reg(uint16_t(code::PreampStatus1 + 2 * ch), [&](uint32_t v) { c.preampStatus[ch] = uint8_t(v); });
            for (int k = 0; k < 11; ++k) {
                BlockBand& b = c.bands[ch][k];
                const int p = 5 * ch;
                reg(code::bandRegister(k + 1, p + 1), [&](uint32_t v) { b.type = uint8_t(v); });
                reg(code::bandRegister(k + 1, p + 2), [&](uint32_t v) { b.frequency = int32_t(v); });
                reg(code::bandRegister(k + 1, p + 3), [&](uint32_t v) { b.gainCode = int8_t(int32_t(v)); });
                reg(code::bandRegister(k + 1, p + 4), [&](uint32_t v) { b.qCode = int32_t(v); });
                reg(code::bandRegister(k + 1, p + 5), [&](uint32_t v) { b.status = uint8_t(v); });
            }
        }
        words = c.toWords(twoChannel);
    }

    static void collect(std::vector<uint32_t>& buf, const Frame& f)
    {
        // A frame with index 0, or a total that differs from the buffer size, starts a fresh
        // buffer of total words (at least one). Later frames fill their own index, and an index
        // past the end is dropped.
        if (f.current == 0 || buf.size() != std::max<size_t>(f.total, 1))
            buf.assign(std::max<size_t>(f.total, 1), 0);
        if (f.current < buf.size())
            buf[f.current] = f.data;
    }

    void handleHostFrame(const Frame& f)
    {
        const uint16_t c = f.cmd;
        const int hi = c >> 8, lo = c & 0xFF;
        // Commands whose high byte is 0x91 to 0x9B with low byte 1 to 10, or 0x9C with low byte 1
        // to 4, are register writes. They are recorded, played at once and counted, with no reply.
        if ((hi >= 0x91 && hi <= 0x9B && lo >= 1 && lo <= 10) || (hi == 0x9C && lo >= 1 && lo <= 4)) {
            regs[c] = f.data;
            played[c] = f.data;
            ++regWrites;
            return;
        }
        switch (c) {
        case code::ConnectState:
            ++connectCount;
            // Answers ready only when ready is set and no forced not-ready answers remain. With
            // notReadyLeft at 2, the first two queries get notReadyWord, and the third gets the
            // ready word plus the announcement.
            if (ready && notReadyLeft == 0) {
                queueFrame(code::ConnectState, readyWord);
                if (autoAnnounce)
                    announce();
            } else {
                if (notReadyLeft > 0)
                    --notReadyLeft;
                // A device that is never ready is asked again at once after each
                // answer; a short pause keeps that exchange from spinning.
                const int saved = replyDelayMs;
                replyDelayMs = std::max(replyDelayMs, 5);
                queueFrame(code::ConnectState, notReadyWord);
                replyDelayMs = saved;
            }
            break;
        case code::AutoMuteQuery:
            queueFrame(code::AutoMute, uint32_t(mute));
            break;
        case code::AutoMute:
            mute = int(f.data);
            break;
        case code::EqBatch:
            // 1 opens a batch. 0 closes one only if a batch is open, counting it once. Other
            // values are ignored.
            if (f.data == 1) {
                inBatch = true;
            } else if (f.data == 0 && inBatch) {
                inBatch = false;
                ++batches;
                tracePlayed();
            }
            break;
        case code::SwitchConfig:
            // The slot is taken as sent, even when out of range; play then leaves played
            // unchanged.
            currentConfig = int32_t(f.data);
            play(currentConfig);
            break;
        case code::DeleteConfig: {
            const int slot = int32_t(f.data);
            // Later slots move down by one, and currentConfig is not adjusted.
            if (slot >= 0 && slot < int(stored.size()))
                stored.erase(stored.begin() + slot);
            break;
        }
        case code::AddConfig:
            collect(addBuf, f);
            // The block is stored when the frame with the last index arrives and a slot is free.
            // When all slots are full it is silently dropped.
            if (f.current + 1 == f.total && int(stored.size()) < userSlots)
                stored.push_back(fitted(addBuf, layoutWords()));
            break;
        case code::RenameConfig:
            renameSlot = int32_t(f.data);
            // These four words hold the 16 name bytes that begin every block.
            renameBuf.assign(4, 0);
            break;
        case code::RenameConfigData:
            if (f.current < 4)
                renameBuf[f.current] = f.data;
            if (f.current == 3 && renameSlot >= 0 && renameSlot < int(stored.size())) {
                // On the frame with index 3, the four words replace the slot's first four words,
                // that is its name. An index that never arrived leaves a zero word.
                std::copy(renameBuf.begin(), renameBuf.end(), stored[size_t(renameSlot)].begin());
                renameSlot = -1;
            }
            break;
        case code::SaveConfig:
            saveSlot = int32_t(f.data);
            saveBuf.clear();
            break;
        case code::SaveConfigData:
            collect(saveBuf, f);
            // A SaveConfig must come first to choose the slot. The block replaces that slot when
            // the last indexed frame arrives, and saveSlot is then cleared so stray data frames do
            // nothing.
            if (f.current + 1 == f.total && saveSlot >= 0 && saveSlot < int(stored.size())) {
                stored[size_t(saveSlot)] = fitted(saveBuf, layoutWords());
                saveSlot = -1;
            }
            break;
        case code::AppQuit:
            ++quitCount;
            // With unplugOnQuit set, the quit command unplugs the device, which also ends the
            // handle that sent it.
            if (unplugOnQuit)
                setPlugged(false);
            break;
        case code::EqUi:
            lrMask = f.data;
            break;
        case code::ImportUserConfig: {
            const int slot = int32_t(f.data);
            importSlot = slot;
            // Writes the host's register values into the slot's stored content. An out-of-range
            // slot is still recorded but changes nothing.
            if (slot >= 0 && slot < int(stored.size()))
                applyRegistersTo(stored[size_t(slot)]);
            break;
        }
        default: // answers (echo, keep-alive) and anything else: recorded only
            break;
        }
    }

    // A handle is usable only if it is not closed, was opened in the current generation, and the
    // device is plugged.
    bool handleAlive(const Handle* h) const { return !h->closed && h->generation == generation && plugged; }

    void keepAlive(Clock::time_point now)
    {
        // Keep-alives are sent only while plugged with a handle open and an interval set. Because
        // they are produced inside read, they appear only while someone reads.
        if (keepAliveMs <= 0 || live.empty() || !plugged)
            return;
        if (now >= nextKeepAlive) {
            // The data counts up from 1 with each keep-alive.
            queueFrame(code::KeepAlive, ++keepAliveData);
            nextKeepAlive = now + std::chrono::milliseconds(keepAliveMs);
        }
    }

    void resetDefaults();
    void applyModel(Model m);
    void rebuildConfigs();
};

void EmulatedDevice::State::rebuildConfigs()
{
    stored.clear();
    // Three default slots, or fewer if the device has fewer user slots.
    const int n = std::min(3, userSlots);
    for (int i = 0; i < n; ++i)
        stored.push_back(defaultStoredConfig(i, tenthDb).toWords(twoChannel));
    factory.clear();
    for (const ConfigBlock& c : defaultFactoryConfigs())
        factory.push_back(c.toWords(false));
}

void EmulatedDevice::State::applyModel(Model m)
{
    const ModelInfo& info = modelInfo(m);
    model = m;
    name = info.name;
    deviceId = info.deviceId;
    identifiesBy2 = info.identifiesBy2;
    softwareWord = info.softwareVersion;
    hardwareWord = 0x100;
    twoChannel = info.twoChannel;
    tenthDb = info.tenthDb;
    // Gives the same value setFamily computes for the same channel count and tenthDb with EQ on.
    eqState = twoChannel ? (tenthDb ? 193 : 129) : (tenthDb ? 194 : 1);
    // User slots are capped at 10 with two channels and at five with one.
    userSlots = twoChannel ? std::min(info.userSlots, 10) : std::min(info.userSlots, StoredBlocksOneChannel);
    sendStored = true;
    // Factory presets are uploaded only by models whose configurations are not named.
    sendFactory = !info.namedConfigs;
    currentConfig = 0;
    reportsCurrent = true;
    lrMask = 0;
    rebuildConfigs();
    // played is cleared before play, so no value from the previous model remains.
    played.clear();
    play(currentConfig);
}

void EmulatedDevice::State::resetDefaults()
{
    // Unplugs first so a reset acts like a disconnect, then bumps the generation again so handles
    // die even if the device was already unplugged. The device stays unplugged until plug is
    // called.
    setPlugged(false);
    ++generation;
    queue.clear();
    vid = 0x2B47;
    pid = 0x7C51;
    rate = 48000;
    standby = 0;
    mute = 0;
    samplingCode = code::Sampling2;
    eqStateCode = code::EqEnableState;
    currentConfigCode = code::CurrentConfig;
    wordsAsData = false;
    ready = true;
    notReadyLeft = 0;
    readyWord = 1;
    notReadyWord = 0;
    autoAnnounce = true;
    order = AnnounceOrder::ModelDefault;
    replyDelayMs = 0;
    unplugOnQuit = false;
    keepAliveMs = 0;
    keepAliveData = 0;
    regs.clear();
    played.clear();
    regWrites = batches = quitCount = connectCount = 0;
    importSlot = -1;
    inBatch = false;
    addBuf.clear();
    saveBuf.clear();
    renameBuf.clear();
    saveSlot = renameSlot = -1;
    delivered.clear();
    written.clear();
    openAttempts = opens = enumerations = readWakeups = 0;
    scheduled.clear();
    awaySteps.clear();
    awayNext = 0;
    // Cleared after setPlugged above set it, so the next plug-in counts as the first.
    wasUnplugged = false;
    // Loads the default model last, which rebuilds the slots and plays slot 0.
    applyModel(Model::Rodel);
    wakeAll();
}

EmulatedDevice::EmulatedDevice() : d(new State)
{
    d->resetDefaults();
}

EmulatedDevice& EmulatedDevice::instance()
{
    // Never destroyed: a receive thread may still be blocked in a read when
    // the process exits.
    static EmulatedDevice* device = [] {
        auto* dev = new EmulatedDevice;
#ifdef KVEMU_PRELOAD
        // Only the preloaded build reads the environment; every other build starts from the reset
        // defaults.
        dev->configureFromEnvironment();
#endif
        return dev;
    }();
    return *device;
}

// Every public method locks the state mutex through this macro. State helpers assume the mutex is
// held and must not lock it again.
#define LOCK std::lock_guard<std::mutex> lock(d->m)

void EmulatedDevice::reset()
{
    LOCK;
    d->resetDefaults();
}

void EmulatedDevice::plug()
{
    LOCK;
    d->setPlugged(true);
}

void EmulatedDevice::unplug()
{
    LOCK;
    d->setPlugged(false);
}

bool EmulatedDevice::isPlugged() const
{
    LOCK;
    // Queries apply due timers and signals first, so a scheduled unplug shows up even when no
    // reader is running.
    d->processTimers(Clock::now());
    return d->plugged;
}

void EmulatedDevice::schedulePlug(bool plugged, int afterMs)
{
    LOCK;
    // Waking the readers lets one that waits with no deadline recompute its wake time to include
    // this event.
    d->scheduled.push_back({Clock::now() + std::chrono::milliseconds(afterMs), plugged});
    d->wakeAll();
}

void EmulatedDevice::setVendorProduct(uint16_t vendorId, uint16_t productId)
{
    LOCK;
    d->vid = vendorId;
    d->pid = productId;
}

void EmulatedDevice::setModel(Model model)
{
    LOCK;
    d->applyModel(model);
}

Model EmulatedDevice::model() const
{
    LOCK;
    return d->model;
}

void EmulatedDevice::setDeviceId(uint32_t id)
{
    LOCK;
    d->deviceId = id;
    d->identifiesBy2 = false;
}

void EmulatedDevice::setFirmware(uint32_t hardwareWord, uint32_t softwareWord)
{
    LOCK;
    d->hardwareWord = hardwareWord;
    d->softwareWord = softwareWord;
}

void EmulatedDevice::setFamily(bool twoChannel, bool tenthDb, bool eqOn)
{
    LOCK;
    // Keep what the slots hold, in the new layout.
    for (auto& block : d->stored)
        block = ConfigBlock::fromWords(block, d->twoChannel).toWords(twoChannel);
    d->twoChannel = twoChannel;
    d->tenthDb = tenthDb;
    // The two-channel value includes the eqOn bit; the one-channel value ignores eqOn when tenthDb
    // is set.
    if (twoChannel)
        d->eqState = (tenthDb ? 192 : 128) + (eqOn ? 1 : 0);
    else
        d->eqState = tenthDb ? 194 : (eqOn ? 1 : 0);
    // Two channels only guarantee at least one slot. One channel caps the count at five, and extra
    // stored slots are trimmed.
    d->userSlots = twoChannel ? std::max(d->userSlots, 1) : std::min(d->userSlots, StoredBlocksOneChannel);
    if (int(d->stored.size()) > d->userSlots)
        d->stored.resize(size_t(d->userSlots));
    // Replays the current slot from the reshaped blocks.
    d->play(d->currentConfig);
}

void EmulatedDevice::setEqState(int state)
{
    LOCK;
    d->eqState = state;
}

int EmulatedDevice::eqState() const
{
    LOCK;
    return d->eqState;
}

bool EmulatedDevice::twoChannel() const
{
    LOCK;
    return d->twoChannel;
}

bool EmulatedDevice::tenthDb() const
{
    LOCK;
    return d->tenthDb;
}

void EmulatedDevice::setSampleRate(uint32_t hz)
{
    LOCK;
    d->rate = hz;
}

void EmulatedDevice::setStandby(int standby)
{
    LOCK;
    d->standby = standby;
}

void EmulatedDevice::setMuteSetting(int mute)
{
    LOCK;
    d->mute = mute;
}

void EmulatedDevice::setReportCodes(uint16_t sampling, uint16_t eqState, uint16_t currentConfig)
{
    LOCK;
    d->samplingCode = sampling;
    d->eqStateCode = eqState;
    d->currentConfigCode = currentConfig;
}

void EmulatedDevice::setWordsAsDataFrames(bool on)
{
    LOCK;
    d->wordsAsData = on;
}

void EmulatedDevice::setReady(bool ready)
{
    LOCK;
    d->ready = ready;
}

void EmulatedDevice::setNotReadyAnswers(int n)
{
    LOCK;
    d->notReadyLeft = std::max(0, n);
}

void EmulatedDevice::setStateWords(uint32_t readyWord, uint32_t notReadyWord)
{
    LOCK;
    d->readyWord = readyWord;
    d->notReadyWord = notReadyWord;
}

void EmulatedDevice::setAutoAnnounce(bool on)
{
    LOCK;
    d->autoAnnounce = on;
}

void EmulatedDevice::setUploads(bool storedConfigs, bool factoryConfigs)
{
    LOCK;
    d->sendStored = storedConfigs;
    d->sendFactory = factoryConfigs;
}

void EmulatedDevice::setReplyDelay(int ms)
{
    LOCK;
    // A negative delay is treated as none.
    d->replyDelayMs = std::max(0, ms);
}

void EmulatedDevice::setKeepAliveInterval(int ms)
{
    LOCK;
    d->keepAliveMs = std::max(0, ms);
    // Restarts the keep-alive timer, so the first keep-alive comes a full interval from now.
    d->nextKeepAlive = Clock::now() + std::chrono::milliseconds(d->keepAliveMs);
    d->wakeAll();
}

void EmulatedDevice::setUnplugOnQuit(bool on)
{
    LOCK;
    d->unplugOnQuit = on;
}

void EmulatedDevice::setStoredConfigs(const std::vector<std::vector<uint32_t>>& blocks)
{
    LOCK;
    d->stored.clear();
    for (const auto& b : blocks)
        d->stored.push_back(d->fitted(b, d->layoutWords()));
    // The slot count grows to fit the given blocks but never shrinks here.
    d->userSlots = std::max(d->userSlots, int(d->stored.size()));
    d->play(d->currentConfig);
}

std::vector<std::vector<uint32_t>> EmulatedDevice::storedConfigs() const
{
    LOCK;
    return d->stored;
}

ConfigBlock EmulatedDevice::storedConfig(int slot) const
{
    LOCK;
    // An out-of-range slot gives a default ConfigBlock.
    if (slot < 0 || slot >= int(d->stored.size()))
        return ConfigBlock{};
    return ConfigBlock::fromWords(d->stored[size_t(slot)], d->twoChannel);
}

int EmulatedDevice::storedConfigCount() const
{
    LOCK;
    return int(d->stored.size());
}

int EmulatedDevice::userSlots() const
{
    LOCK;
    return d->userSlots;
}

void EmulatedDevice::setUserSlots(int slots)
{
    LOCK;
    // A negative count becomes 0, and extra stored slots are dropped from the end.
    d->userSlots = std::max(0, slots);
    if (int(d->stored.size()) > d->userSlots)
        d->stored.resize(size_t(d->userSlots));
}

void EmulatedDevice::setFactoryConfigs(const std::vector<std::vector<uint32_t>>& blocks)
{
    LOCK;
    d->factory.clear();
    // Factory blocks are fitted to the one-channel layout, whatever the device's channel count.
    for (const auto& b : blocks)
        d->factory.push_back(d->fitted(b, ConfigBlock::OneChannelWords));
}

std::vector<std::vector<uint32_t>> EmulatedDevice::factoryConfigs() const
{
    LOCK;
    return d->factory;
}

void EmulatedDevice::setCurrentConfig(int slot)
{
    LOCK;
    // The slot is stored as given; play ignores a slot that holds nothing.
    d->currentConfig = slot;
    d->play(slot);
}

int EmulatedDevice::currentConfig() const
{
    LOCK;
    return d->currentConfig;
}

void EmulatedDevice::setReportsCurrentConfig(bool on)
{
    LOCK;
    d->reportsCurrent = on;
}

void EmulatedDevice::pressPresetButton()
{
    LOCK;
    d->pressPresetButton();
}

void EmulatedDevice::setLrMask(uint32_t mask)
{
    LOCK;
    d->lrMask = mask;
}

uint32_t EmulatedDevice::lrMask() const
{
    LOCK;
    return d->lrMask;
}

ConfigBlock EmulatedDevice::defaultStoredConfig(int slot, bool tenthDb)
{
    ConfigBlock c;
    c.name = "Config " + std::to_string(slot + 1);
    c.preampStatus[0] = c.preampStatus[1] = 1;
    // Two bands in use, the rest at their defaults, different per slot and channel.
    for (int ch = 0; ch < 2; ++ch) {
        // Gain codes are the gain times 10 with tenthDb, otherwise times 2. For slot 0, band 1
        // gets codes 15 and 25 (or 3 and 5) on the two channels, and band 2 gets codes -20 and -30
        // (or -4 and -6).
        const double gain1 = 1.5 * (slot + 1) + ch, gain2 = -2.0 - ch;
        // Band 1 sits at 100 Hz times the slot number plus one, so the slots also differ in
        // frequency.
        c.bands[ch][0] = {1, 1, int8_t(gain1 * (tenthDb ? 10 : 2)), 100 * (slot + 1), 7070};
        c.bands[ch][1] = {1, 4, int8_t(gain2 * (tenthDb ? 10 : 2)), 1000 + 500 * ch, 10000};
    }
    return c;
}

std::vector<ConfigBlock> EmulatedDevice::defaultFactoryConfigs()
{
    const char* names[] = {"Dynamic", "Warm", "Airy", "Bass 2", "Bass 1"};
    std::vector<ConfigBlock> out;
    for (int i = 0; i < 5; ++i) {
        ConfigBlock c;
        c.name = names[i];
        c.preampStatus[0] = 1;
        c.preampCode[0] = 0x016A77E5; // -3 dB
        // Preset i puts band 1 at 60+20i Hz with code 2(i+1), and band 2 at 8000 Hz with code -i.
        // Preset 4, for example, gives 140 Hz with code 10, and code -4 for band 2.
        c.bands[0][0] = {1, 4, int8_t(2 * (i + 1)), 60 + 20 * i, 7070};
        c.bands[0][1] = {1, 5, int8_t(-i), 8000, 7070};
        out.push_back(c);
    }
    return out;
}

// Returns only host-written registers; values that come from playing a slot are in played.
std::optional<uint32_t> EmulatedDevice::registerValue(uint16_t code) const
{
    LOCK;
    auto it = d->regs.find(code);
    if (it == d->regs.end())
        return std::nullopt;
    return it->second;
}

std::map<uint16_t, uint32_t> EmulatedDevice::registers() const
{
    LOCK;
    return d->regs;
}

std::map<uint16_t, uint32_t> EmulatedDevice::played() const
{
    LOCK;
    return d->played;
}

std::optional<uint32_t> EmulatedDevice::playedValue(uint16_t code) const
{
    LOCK;
    auto it = d->played.find(code);
    if (it == d->played.end())
        return std::nullopt;
    return it->second;
}

int EmulatedDevice::registerWrites() const
{
    LOCK;
    return d->regWrites;
}

int EmulatedDevice::batchesCompleted() const
{
    LOCK;
    return d->batches;
}

bool EmulatedDevice::inBatch() const
{
    LOCK;
    return d->inBatch;
}

int EmulatedDevice::muteSetting() const
{
    LOCK;
    return d->mute;
}

int EmulatedDevice::quitCommands() const
{
    LOCK;
    return d->quitCount;
}

int EmulatedDevice::lastImportSlot() const
{
    LOCK;
    return d->importSlot;
}

int EmulatedDevice::connectCommands() const
{
    LOCK;
    return d->connectCount;
}

void EmulatedDevice::injectReport(const std::vector<uint8_t>& bytes)
{
    LOCK;
    std::vector<uint8_t> b = bytes;
    // Reports longer than 64 bytes are cut to 64.
    if (b.size() > 64)
        b.resize(64);
    d->queueBytes(std::move(b));
}

void EmulatedDevice::injectFrame(const Frame& f)
{
    LOCK;
    d->queueFrame(f.cmd, f.data, f.total, f.current, f.protocol);
}

void EmulatedDevice::injectFrame(uint16_t cmd, uint32_t data, uint8_t total, uint8_t current,
                                 uint8_t protocol)
{
    LOCK;
    d->queueFrame(cmd, data, total, current, protocol);
}

void EmulatedDevice::setAnnounceOrder(AnnounceOrder order)
{
    LOCK;
    d->order = order;
}

AnnounceOrder EmulatedDevice::announceOrder() const
{
    LOCK;
    return d->order;
}

std::map<uint16_t, uint32_t> EmulatedDevice::heardRight() const
{
    LOCK;
    // The channels are separate only on a two-channel device whose lrMask bit for the current slot
    // is set; limiting the slot to below 32 keeps the shift within the word. With mask 0b100 and
    // slot 2, the right side reads the second channel's entries; otherwise the first channel's
    // values are reported under the second channel's codes.
    const bool separate = d->twoChannel && d->currentConfig >= 0 && d->currentConfig < 32 &&
                          ((d->lrMask >> d->currentConfig) & 1u) != 0;
    std::map<uint16_t, uint32_t> right;
    auto take = [&](uint16_t to, uint16_t from) {
        auto it = d->played.find(separate ? to : from);
        if (it != d->played.end())
            right[to] = it->second;
    };
    take(code::PreampGain2, code::PreampGain1);
    take(code::PreampStatus2, code::PreampStatus1);
    // Band parameter p+5 is the second channel's counterpart of the first channel's parameter p.
    for (int k = 1; k <= 11; ++k) {
        for (int p = 1; p <= 5; ++p)
            take(code::bandRegister(k, p + 5), code::bandRegister(k, p));
    }
    return right;
}

const char* announceOrderName(AnnounceOrder order)
{
    switch (order) {
    case AnnounceOrder::ModelDefault:
        return "model";
    case AnnounceOrder::MaskBeforeId:
        return "mask-before-id";
    case AnnounceOrder::MaskAfterId:
        return "mask-after-id";
    case AnnounceOrder::MaskLate:
        return "mask-late";
    case AnnounceOrder::IdFirst:
        return "id-first";
    case AnnounceOrder::NoMask:
        return "no-mask";
    case AnnounceOrder::MaskCurrentId:
        return "mask-current-id";
    case AnnounceOrder::MaskIdCurrent:
        return "mask-id-current";
    case AnnounceOrder::IdCurrentMask:
        return "id-current-mask";
    case AnnounceOrder::IdMaskCurrent:
        return "id-mask-current";
    }
    // Reached only for a value outside the enum's named cases.
    return "?";
}

bool announceOrderFromName(const std::string& name, AnnounceOrder* order)
{
    for (AnnounceOrder o : {AnnounceOrder::ModelDefault, AnnounceOrder::MaskBeforeId,
                            AnnounceOrder::MaskAfterId, AnnounceOrder::MaskLate, AnnounceOrder::IdFirst,
                            AnnounceOrder::NoMask, AnnounceOrder::MaskCurrentId, AnnounceOrder::MaskIdCurrent,
                            AnnounceOrder::IdCurrentMask, AnnounceOrder::IdMaskCurrent}) {
        // Names must match exactly; unlike model names, no case or separator folding is applied.
        if (name == announceOrderName(o)) {
            *order = o;
            return true;
        }
    }
    return false;
}

void EmulatedDevice::announce()
{
    LOCK;
    d->announce();
}

void EmulatedDevice::sendConnectState(bool ready)
{
    LOCK;
    // Sends the stored ready or not-ready word without touching notReadyLeft and without
    // announcing.
    d->queueFrame(code::ConnectState, ready ? d->readyWord : d->notReadyWord);
}

void EmulatedDevice::sendVersions()
{
    LOCK;
    d->queueFrame(code::HardwareVersion, d->hardwareWord);
    d->queueFrame(code::SoftwareVersion, d->softwareWord);
}

void EmulatedDevice::sendEqState()
{
    LOCK;
    d->queueFrame(d->eqStateCode, uint32_t(d->eqState));
}

void EmulatedDevice::sendSampleRate()
{
    LOCK;
    d->queueFrame(d->samplingCode, d->rate);
}

void EmulatedDevice::sendStandby()
{
    LOCK;
    d->queueFrame(code::Standby, uint32_t(d->standby));
}

void EmulatedDevice::sendMute()
{
    LOCK;
    d->queueFrame(code::AutoMute, uint32_t(d->mute));
}

void EmulatedDevice::sendIdentification()
{
    LOCK;
    d->sendIdentification();
}

void EmulatedDevice::sendStoredConfigUpload()
{
    LOCK;
    d->sendStoredUpload();
}

void EmulatedDevice::sendFactoryConfigUpload()
{
    LOCK;
    d->sendFactoryUpload();
}

void EmulatedDevice::sendCurrentConfig()
{
    LOCK;
    d->queueFrame(d->currentConfigCode, uint32_t(d->currentConfig));
}

void EmulatedDevice::sendLrMask()
{
    LOCK;
    d->queueFrame(code::EqUi, d->lrMask);
}

void EmulatedDevice::sendKeepAlive(uint32_t data)
{
    LOCK;
    d->queueFrame(code::KeepAlive, data);
}

void EmulatedDevice::sendEcho(uint32_t data)
{
    LOCK;
    d->queueFrame(code::Echo, data);
}

size_t EmulatedDevice::pendingReports() const
{
    LOCK;
    return d->queue.size();
}

std::vector<std::vector<uint8_t>> EmulatedDevice::deliveredReports() const
{
    LOCK;
    return d->delivered;
}

std::vector<WrittenReport> EmulatedDevice::written() const
{
    LOCK;
    return d->written;
}

std::vector<Frame> EmulatedDevice::writtenFrames() const
{
    LOCK;
    std::vector<Frame> out;
    for (const WrittenReport& w : d->written)
        if (w.valid)
            out.push_back(w.frame);
    return out;
}

size_t EmulatedDevice::writtenCount() const
{
    LOCK;
    return d->written.size();
}

void EmulatedDevice::clearWritten()
{
    LOCK;
    d->written.clear();
}

bool EmulatedDevice::waitForWritten(size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->m);
    // Woken by write's notify on cv. Returns false if fewer than n reports were written before the
    // timeout.
    return d->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return d->written.size() >= n; });
}

bool EmulatedDevice::waitForCommand(uint16_t cmd, int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->m);
    return d->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int seen = 0;
        for (const WrittenReport& w : d->written)
            if (w.valid && w.frame.cmd == cmd)
                ++seen;
        return seen >= count;
    });
}

bool EmulatedDevice::waitForBlockedReader(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->m);
    // blocked rises as soon as a read enters, before it checks the queue or waits.
    return d->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return d->blocked > 0; });
}

bool EmulatedDevice::waitForOpenHandles(int n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->m);
    return d->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return int(d->live.size()) == n; });
}

int EmulatedDevice::openAttempts() const
{
    LOCK;
    return d->openAttempts;
}

int EmulatedDevice::enumerations() const
{
    LOCK;
    return d->enumerations;
}

void EmulatedDevice::noteEnumeration()
{
    LOCK;
    ++d->enumerations;
}

int EmulatedDevice::successfulOpens() const
{
    LOCK;
    return d->opens;
}

int EmulatedDevice::openHandles() const
{
    LOCK;
    return int(d->live.size());
}

int EmulatedDevice::blockedReaders() const
{
    LOCK;
    return d->blocked;
}

int EmulatedDevice::readWakeups() const
{
    LOCK;
    return d->readWakeups;
}

// ---- hidapi side -----------------------------------------------------------

bool EmulatedDevice::matches(uint16_t vendorId, uint16_t productId) const
{
    LOCK;
    d->processTimers(Clock::now());
    // A zero in either id acts as a wildcard.
    return d->plugged && (vendorId == 0 || vendorId == d->vid) && (productId == 0 || productId == d->pid);
}

uint16_t EmulatedDevice::vendorId() const
{
    LOCK;
    return d->vid;
}

uint16_t EmulatedDevice::productId() const
{
    LOCK;
    return d->pid;
}

std::string EmulatedDevice::modelName() const
{
    LOCK;
    return d->name;
}

EmulatedDevice::Handle* EmulatedDevice::open(uint16_t vendorId, uint16_t productId)
{
    LOCK;
    d->processTimers(Clock::now());
    ++d->openAttempts;
    // Same matching rule as matches, with zero as a wildcard.
    const bool match = (vendorId == 0 || vendorId == d->vid) && (productId == 0 || productId == d->pid);
    if (!d->plugged || !match)
        return nullptr;
    auto* h = new Handle;
    h->generation = d->generation;
    h->path = "kvemu:0";
    h->manufacturer = L"Kovalin";
    h->product = widen(d->name);
    // info points into this handle's own strings, and the serial string stays empty.
    h->info.path = &h->path[0];
    h->info.vendor_id = d->vid;
    h->info.product_id = d->pid;
    h->info.serial_number = &h->serial[0];
    h->info.manufacturer_string = &h->manufacturer[0];
    h->info.product_string = &h->product[0];
    h->info.interface_number = 0;
    h->info.bus_type = HID_API_BUS_USB;
    d->live.insert(h);
    ++d->opens;
    // Each open restarts the keep-alive timer.
    d->nextKeepAlive = Clock::now() + std::chrono::milliseconds(d->keepAliveMs);
    d->traceLine("open");
    d->wakeAll();
    return h;
}

int EmulatedDevice::read(Handle* h, uint8_t* data, size_t length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(d->m);
    // Unknown or closed handles and a null buffer fail at once with -1.
    if (!h || !d->live.count(h) || !data)
        return -1;
    // A non-blocking handle never waits without limit: a negative timeout becomes a single poll.
    if (h->nonBlocking && timeoutMs < 0)
        timeoutMs = 0;
    // A negative timeout means there is no deadline.
    const Clock::time_point deadline =
        timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    // users keeps the handle alive if close comes while this read waits. blocked plus the notify
    // let waitForBlockedReader see the reader.
    ++h->users;
    ++d->blocked;
    d->cv.notify_all();
    int result = 0;
    for (;;) {
        const Clock::time_point now = Clock::now();
        d->processTimers(now);
        // An unplug, reset or close ends the read with -1.
        if (!d->handleAlive(h)) {
            result = -1;
            break;
        }
        d->keepAlive(now);
        // Only the front report is considered. One that is not yet due holds back everything
        // behind it, which matches the ordering queueBytes keeps.
        if (!d->queue.empty() && d->queue.front().due <= now) {
            std::vector<uint8_t> bytes = std::move(d->queue.front().bytes);
            d->queue.pop_front();
            // A buffer shorter than the report gets only its first bytes, and the rest is lost.
            // The full report is still traced and recorded.
            const size_t n = std::min(length, bytes.size());
            std::copy(bytes.begin(), bytes.begin() + long(n), data);
            d->traceBytes("R", bytes.data(), bytes.size());
            if (d->keepRecords)
                d->delivered.push_back(std::move(bytes));
            result = int(n);
            break;
        }
        if (timeoutMs >= 0 && now >= deadline) {
            result = 0;
            break;
        }
        // Sleeps until the earliest of the deadline, the next report, the next keep-alive, a
        // scheduled plug change or the poll slice. The poll slice is what lets the signal counters
        // be noticed.
        Clock::time_point wake = deadline;
        if (!d->queue.empty())
            wake = std::min(wake, d->queue.front().due);
        if (d->keepAliveMs > 0)
            wake = std::min(wake, d->nextKeepAlive);
        for (const auto& s : d->scheduled)
            wake = std::min(wake, s.at);
        if (d->pollSliceMs > 0)
            wake = std::min(wake, now + std::chrono::milliseconds(d->pollSliceMs));
        // With nothing timed pending, waits until another call wakes readable.
        if (wake == Clock::time_point::max())
            d->readable.wait(lock);
        else
            d->readable.wait_until(lock, wake);
        ++d->readWakeups;
    }
    --d->blocked;
    --h->users;
    // The last reader of a handle closed during its read frees it, because close left it alive.
    if (h->closed && h->users == 0)
        delete h;
    d->cv.notify_all();
    return result;
}

int EmulatedDevice::write(Handle* h, const uint8_t* data, size_t length)
{
    LOCK;
    d->processTimers(Clock::now());
    // Accepts up to 65 bytes: one report ID byte plus 64 bytes of report.
    if (!h || !d->live.count(h) || !d->handleAlive(h) || !data || length == 0 || length > 65)
        return -1;
    WrittenReport w;
    w.bytes.assign(data, data + length);
    w.time = Clock::now();
    // A valid frame is 16 bytes: a zero report ID followed by the first 15 bytes of the reply
    // layout, with its fixed marker bytes at positions 1-2 and 14-15.
    w.valid = length == 16 && data[0] == 0x00 && data[1] == 0x22 && data[2] == 0x33 && data[14] == 0x66 &&
              data[15] == 0x77;
    // Fields are parsed from any write of 12 bytes or more, invalid ones included, and written()
    // shows them. Only valid frames reach handleHostFrame.
    if (length >= 12) {
        w.frame.protocol = data[3];
        w.frame.total = data[4];
        w.frame.current = data[5];
        w.frame.cmd = uint16_t(data[6] << 8 | data[7]);
        w.frame.data = uint32_t(data[8]) << 24 | uint32_t(data[9]) << 16 | uint32_t(data[10]) << 8 | data[11];
    }
    d->traceBytes("W", data, length);
    if (d->keepRecords)
        d->written.push_back(w);
    if (w.valid)
        d->handleHostFrame(w.frame);
    d->cv.notify_all(); // observers only: queued replies wake readers themselves
    return int(length);
}

void EmulatedDevice::setNonBlocking(Handle* h, bool nonBlocking)
{
    LOCK;
    if (h && d->live.count(h))
        h->nonBlocking = nonBlocking;
}

hid_device_info* EmulatedDevice::deviceInfo(Handle* h)
{
    LOCK;
    return h && d->live.count(h) ? &h->info : nullptr;
}

void EmulatedDevice::close(Handle* h)
{
    LOCK;
    if (!h || !d->live.count(h))
        return; // unknown or already closed: never free twice
    d->live.erase(h);
    h->closed = true;
    d->traceLine("close", true);
    // A handle still inside read is freed by that read when it leaves.
    if (h->users == 0)
        delete h;
    // Wakes readers, so a read on this handle sees it closed and returns -1.
    d->wakeAll();
}

// ---- Environment (preloaded library) -----------------------------------------

namespace {
const char* env(const char* name)
{
    const char* v = std::getenv(name);
    // An empty variable counts as unset.
    return v && *v ? v : nullptr;
}

long envInt(const char* name, long fallback)
{
    const char* v = env(name);
    // Uses base 0: a 0x prefix means hex, a leading 0 means octal, anything else is decimal. Text
    // with no number gives 0.
    return v ? std::strtol(v, nullptr, 0) : fallback;
}

// "1.49" -> 0x149; "0x149" or "329" as written.
uint32_t versionWord(const char* text)
{
    const std::string s = text;
    const size_t dot = s.find('.');
    if (dot == std::string::npos)
        return uint32_t(std::strtoul(text, nullptr, 0));
    // The fraction is padded or cut to two digits and the whole is read as hex: "1.5" becomes
    // "150", that is 0x150, and "2.345" becomes 0x234.
    std::string digits = s.substr(0, dot) + (s.substr(dot + 1) + "00").substr(0, 2);
    return uint32_t(std::strtoul(digits.c_str(), nullptr, 16));
}
} // namespace

void EmulatedDevice::configureFromEnvironment()
{
    // The model is applied first because setModel resets family, slots and current slot; the
    // settings below then adjust that model.
    if (const char* m = env("KVEMU_MODEL")) {
        Model model;
        if (modelFromName(m, &model)) {
            setModel(model);
        } else {
            // A name that matches no model is read as a numeric device id for the Unknown model;
            // text that is not a number gives id 0.
            setModel(Model::Unknown);
            setDeviceId(uint32_t(std::strtoul(m, nullptr, 0)));
        }
    }
    if (env("KVEMU_FAMILY") || env("KVEMU_TENTH_DB")) {
        const char* fam = env("KVEMU_FAMILY");
        // Anything other than "two" or "2" selects one channel; when unset, the model's channel
        // count is kept.
        const bool two = fam ? std::string(fam) == "two" || std::string(fam) == "2" : twoChannel();
        setFamily(two, envInt("KVEMU_TENTH_DB", tenthDb() ? 1 : 0) != 0, envInt("KVEMU_EQ_ON", 1) != 0);
    }
    if (env("KVEMU_EQ_STATE"))
        setEqState(int(envInt("KVEMU_EQ_STATE", 0)));
    {
        LOCK;
        if (const char* v = env("KVEMU_HW_VERSION"))
            d->hardwareWord = versionWord(v);
        if (const char* v = env("KVEMU_SW_VERSION"))
            d->softwareWord = versionWord(v);
    }
    if (env("KVEMU_CONFIGS") || env("KVEMU_BANDS")) {
        const int n = int(envInt("KVEMU_CONFIGS", 3));
        // The band count is capped at 11. Slots are built in the layout chosen above and limited
        // to the user slot count.
        const int bands = std::min(int(envInt("KVEMU_BANDS", 0)), 11);
        std::vector<std::vector<uint32_t>> blocks;
        const bool two = twoChannel(), tenth = tenthDb();
        for (int i = 0; i < std::min(n, userSlots()); ++i) {
            ConfigBlock c = defaultStoredConfig(i, tenth);
            // KVEMU_BANDS: bands 1..n in use on both channels, peaking at 100 b² Hz,
            // +3 dB (odd) or -4.5 dB (even), Q 1.2, as the benchmarks set them.
            for (int ch = 0; ch < 2 && bands > 0; ++ch) {
                for (int b = 1; b <= 11; ++b) {
                    // Band 3, for example, goes to 900 Hz with gain code 30 with tenthDb,
                    // otherwise 6. Bands above the count are reset to BlockBand{}.
                    const double gain = b % 2 ? 3.0 : -4.5;
                    c.bands[ch][b - 1] =
                        b <= bands ? BlockBand{1, 1, int8_t(gain * (tenth ? 10 : 2)), 100 * b * b, 12000}
                                   : BlockBand{};
                }
            }
            blocks.push_back(c.toWords(two));
        }
        setStoredConfigs(blocks);
    }
    setSampleRate(uint32_t(envInt("KVEMU_RATE", 48000)));
    setStandby(int(envInt("KVEMU_STANDBY", 0)));
    setMuteSetting(int(envInt("KVEMU_MUTE", 0)));
    setReady(envInt("KVEMU_READY", 1) != 0);
    setNotReadyAnswers(int(envInt("KVEMU_NOT_READY_ANSWERS", 0)));
    // Keep-alives default to every 2000 ms when the variable is unset; 0 turns them off.
    setKeepAliveInterval(int(envInt("KVEMU_KEEPALIVE_MS", 2000)));
    setReplyDelay(int(envInt("KVEMU_REPLY_DELAY_MS", 0)));
    if (env("KVEMU_CURRENT"))
        setCurrentConfig(int(envInt("KVEMU_CURRENT", 0)));
    if (env("KVEMU_LR_MASK"))
        setLrMask(uint32_t(envInt("KVEMU_LR_MASK", 0)));
    setReportsCurrentConfig(envInt("KVEMU_REPORT_CURRENT", 1) != 0);
    if (const char* steps = env("KVEMU_AWAY")) {
        LOCK;
        std::string list = steps;
        // Splits on commas and skips empty items: "2,,+" gives "2" and "+", and a trailing comma
        // adds nothing.
        for (size_t at = 0; at <= list.size();) {
            const size_t comma = std::min(list.find(',', at), list.size());
            if (comma > at)
                d->awaySteps.push_back(list.substr(at, comma - at));
            at = comma + 1;
        }
    }
    if (const char* o = env("KVEMU_ORDER")) {
        AnnounceOrder order;
        if (announceOrderFromName(o, &order))
            setAnnounceOrder(order);
    }
    setUnplugOnQuit(envInt("KVEMU_UNPLUG_ON_QUIT", 0) != 0);
    // Plugging comes after every setting, so the device is fully configured by the time the host
    // can first see it.
    if (envInt("KVEMU_PLUGGED", 1) != 0)
        plug();
    if (env("KVEMU_UNPLUG_AFTER_MS"))
        schedulePlug(false, int(envInt("KVEMU_UNPLUG_AFTER_MS", 0)));
    if (env("KVEMU_PLUG_AFTER_MS"))
        schedulePlug(true, int(envInt("KVEMU_PLUG_AFTER_MS", 0)));
    // Records stay off unless KVEMU_RECORD is set, and anything recorded during setup is dropped.
    LOCK;
    d->keepRecords = envInt("KVEMU_RECORD", 0) != 0;
    d->written.clear();
    d->delivered.clear();
    // The trace is opened in append mode and only at this point, so the setup plug-in does not
    // appear in it.
    if (const char* path = env("KVEMU_TRACE"))
        d->trace = std::fopen(path, "a");
    d->traceFlushMs = int(envInt("KVEMU_TRACE_FLUSH_MS", 0));
    if (envInt("KVEMU_SIGNALS", 0) != 0 && !g_signalsInstalled.exchange(true)) {
        std::signal(SIGUSR1, onToggleSignal);
        std::signal(SIGUSR2, onPresetSignal);
        // Readers then wake at least every 50 ms, because the signal handlers only count and do
        // not wake them.
        d->pollSliceMs = 50;
    }
}

} // namespace kvemu
