#pragma once

#include "core/device/kv_hid_new.h"
#include "core/model/DeviceCaps.h"
#include "core/model/EqConfig.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

// The configuration block of the one-channel family: name, preamp and
// eleven band records, 156 bytes (39 words), little-endian.
struct EQConfigArray_t
{
    static constexpr int Bytes = 156;
    static constexpr int Words = 39;
    std::array<quint8, Bytes> bytes{};
};

// The block of the two-channel family: name, left and right preamps,
// left and right band records, 296 bytes (74 words), little-endian.
struct EQConfigArray_t2
{
    static constexpr int Bytes = 296;
    static constexpr int Words = 74;
    std::array<quint8, Bytes> bytes{};
};

// The block buffers, one per family, zero at start. Every build writes the
// fields it produces into the buffer of the current family; every transfer
// reads from it.
extern EQConfigArray_t deviceConfigBlock;
extern EQConfigArray_t2 deviceConfigBlock2;

// Builds and sends configuration blocks. Fields are packed byte by byte, so
// the layout never depends on the compiler's structure layout.
class DeviceConfigBlock
{
public:
    using Family = DeviceCaps::Family;

    static constexpr int NameFieldBytes = 16;
    static constexpr int NewNameBytes = 15;  // a new configuration and a name change
    static constexpr int SaveNameBytes = 14; // an existing configuration rebuilt for saving
    static constexpr int BandRecordBytes = 12;
    static constexpr int NameWords = 4;

    // The layout of the announced family; none before it is announced.
    static Family family();
    static int wordCount(Family family);

    // DeviceBandRecord: status, type, gain code, (byte 3 untouched), frequency,
    // Q code. The gain is kept within the device's +-12 dB before it is
    // coded, so the signed byte never wraps.
    static void packBand(quint8* record, const BandRecord& band, bool tenthDb);
    // Name field: the UTF-8 bytes cut after cut bytes; the rest of bytes 0..14 zero.
    static void packName(quint8* field, const QString& name, int cut);

    // Fills the buffer of the current family from a left (and right) record.
    // False, and nothing written, for an unknown family.
    static bool build(const QString& name, int nameCut, const EqConfig& left, const EqConfig& right);

    // The block of a device configuration being added: name cut at 15 bytes,
    // bands from the store rows just behind the listed ones.
    static bool buildNew(const QString& name);
    // The block of an existing slot (index is the slot or 100 + slot), name
    // from its record cut at 14 bytes.
    static bool buildForSave(int index);
    // Only the name field, for a name change (cut at 15 bytes).
    static bool buildName(const QString& name);

    // The current family's buffer and its words (word i = bytes 4i..4i+3, byte 4i lowest).
    static QByteArray bytes();
    static QVector<quint32> words();

    using FrameSender = std::function<int(const kv_hid_new::CustomHidFrameInfo&)>;
    // Sends words 0 .. count - 1 of the current family's buffer, one frame
    // each {cmd, word i, total N, current i}, only while frames may be sent and
    // the family is known. count -1 sends the whole block. Returns the frames sent.
    static int send(quint32 cmd, int count = -1, const FrameSender& sender = &kv_hid_new::sendFrame);

    // Saves device slot `slot` from its records: Sa_save_MCU_config with the
    // slot, then the rebuilt block. Nothing goes out when the slot already
    // stores these values (or the family is unknown). True when sent.
    static bool saveSlot(int slot, const FrameSender& sender = &kv_hid_new::sendFrame);

    // The add transfer of a new configuration (Sa_add_MCU_config, whole block).
    static int sendNew(const FrameSender& sender = &kv_hid_new::sendFrame);
};
