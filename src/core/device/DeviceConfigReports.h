#pragma once

#include "core/device/kv_hid_new.h"
#include "core/model/BandRecord.h"
#include "core/model/DeviceCaps.h"

#include <QObject>
#include <QString>

#include <array>

// The device's configuration reports: it sends its stored and its factory
// configurations one 32-bit word per frame, says which one is current and
// which slots keep separate left and right bands. The words are collected,
// each completed block is decoded into the device configuration stores, and
// the result is announced.
class DeviceConfigReports : public QObject
{
    Q_OBJECT
public:
    // One configuration as decoded from a block: entry 0 the preamp, 1..10
    // the bands (band 11 of a store is never written).
    struct Decoded
    {
        QString name;
        std::array<BandRecord, 12> bands{}; // the preamp, bands 1..11
    };

    using Family = DeviceCaps::Family;

    explicit DeviceConfigReports(QObject* parent = nullptr);

    // The block layout the device's uploads use in a given EQ state: the
    // two-channel layout for the states that announce two channels, the
    // one-channel layout for every other, so each upload is read in the same
    // layout the sidebar writes it back in.
    static Family familyOf(int deviceEqStatus);

    void Sa_peqconfig_data(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_peqconfig_upload(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_default_peqconfig_upload(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_MCU_EQ_Current_Config(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_switch_MCU_config(const kv_hid_new::CustomHidFrameInfo& chfi);

    // The device state the sidebar's clearing of the device configurations
    // puts back when a device goes: support, counts, announcement and
    // re-derivation flags, the channel mask and its marker.
    static void clearDeviceConfigState();

    // Derives the band gains of the two-channel configurations again from
    // their raw values, in 0.1 dB units.
    static void rederiveTenthDb();

    // One band record of a block as it travels.
    struct RawBand
    {
        quint8 status = 0;
        qint8 type = 0;
        qint8 gain = 0; // 0.5 dB or 0.1 dB units
        qint32 frequency = 0;
        qint32 q = 0; // Q x 10000
    };

    // Block readers over a word buffer (word i = bytes 4i..4i+3, byte 4i
    // least significant); byteOffset is counted from the block's first word.
    static QString readName(const quint32* words);
    static quint8 readByte(const quint32* words, int byteOffset);
    static quint32 readWord(const quint32* words, int byteOffset);
    static RawBand readBand(const quint32* words, int byteOffset);

    // A band record from its raw fields, through the input rule for bands
    // from outside. The gain byte counts 0.5 dB or 0.1 dB.
    static BandRecord bandFromRaw(quint8 status, int type, double frequency, double gainUnits, double q,
                                  bool halfDbGain);
    // The preamp level of a code; the device's -3 dB factory code is exact.
    static double preampGain(quint32 code);

    // Decodes a one-channel block (the factory layout too).
    static Decoded decodeOneChannel(const quint32* words, bool halfDbGain);

    // Writes a decoded configuration into entry `entry` (0..9) of the left or
    // the right device store: the name, the preamp's status and gain, bands 1..10.
    static void writeStore(bool right, int entry, const Decoded& config);

signals:
    void device_config_upload();
    void moren_device_config_upload();
    void device_select_upload(int index);

private:
    void completeOneChannel();
    void completeTwoChannelChunk();
    void completeFactory();
};
