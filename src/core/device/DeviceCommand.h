#pragma once

#include "core/device/kv_hid_new.h"

#include <QByteArray>
#include <QVector>

// The device's command codes and the rules for the frames that carry them.
// The high byte of a code is its class: 0x11 system, 0x12 device information,
// 0x91..0x9B band registers (0x90 + band), 0x9C preamp, 0x9D keep-alive,
// 0x9E batch bracket.
class DeviceCommand
{
public:
    enum Code : quint32
    {
        Sa_connect_state = 0x1101,
        Sa_echo = 0x1104,
        Sa_peqconfig_data = 0x1105,
        Sa_peqconfig_upload = 0x1106,
        sampling = 0x1107,
        Sa_delete_MCU_config = 0x110A,
        Sa_add_MCU_config = 0x110B,
        Sa_rename_MCU_config = 0x110C,
        Sa_rename_MCU_config_data = 0x110D,
        Sa_switch_MCU_config = 0x110E,
        Sa_save_MCU_config = 0x110F,
        Sa_save_MCU_config_data = 0x1110,
        Sa_app_quit = 0x1111,
        Sa_eq_ui = 0x1112,
        Sa_default_peqconfig_upload = 0x1113,
        Sa_standby = 0x1114,
        Sa_hight_sample_auto_mute = 0x1116,
        Sa_import_user_config = 0x1119,
        Sa_auto_mute_query = 0x1120,
        sampling_2 = 0x1125, // same meaning as sampling
        Sa_hardware_version = 0x1201,
        Sa_software_version = 0x1202,
        Sa_device_id = 0x1203,
        Sa_MCU_EQ_Enable_State = 0x1204,
        Sa_MCU_EQ_Current_Config = 0x1206,
        Sa_device_id_2 = 0x1207,
        Sa_MCU_EQ_Enable_State_2 = 0x1208,   // same meaning as Sa_MCU_EQ_Enable_State
        Sa_MCU_EQ_Current_Config_2 = 0x120A, // same meaning as Sa_MCU_EQ_Current_Config
        Sa_band_param = 0x9101,              // first band register; see bandCode()
        Sa_preamp = 0x9C01,                  // first preamp register; see PreampParam
        Sa_keep_alive = 0x9D01,
        Sa_eq_batch = 0x9E01,
    };

    // Parameter of a band register: channel 1 (left) is 1..5, channel 2 (right) 6..10.
    enum BandParam : quint32
    {
        Type1 = 1,
        Frequency1 = 2,
        Gain1 = 3,
        Q1 = 4,
        Status1 = 5,
        Type2 = 6,
        Frequency2 = 7,
        Gain2 = 8,
        Q2 = 9,
        Status2 = 10,
    };

    enum PreampParam : quint32
    {
        PreampGain1 = 0x9C01,
        PreampStatus1 = 0x9C02,
        PreampGain2 = 0x9C03,
        PreampStatus2 = 0x9C04,
    };

    static constexpr quint32 HostProtocol = 0x20;
    static constexpr int OneChannelBlockWords = 39;
    static constexpr int TwoChannelBlockWords = 74;

    // Code of a band register: band 1..11, param 1..10.
    static constexpr quint32 bandCode(int band, int param) { return quint32((0x90 + band) << 8 | param); }

    // A host frame: protocol 0x20; single-value commands use total 1, current 1.
    // Signed data (-1) travels as its two's complement.
    static kv_hid_new::CustomHidFrameInfo frame(quint32 cmd, quint32 data, quint8 total = 1,
                                                quint8 current = 1);

    // A block travels as 32-bit words; word i holds bytes 4i..4i+3, byte 4i
    // least significant. A short last word is padded with zero bytes.
    static QVector<quint32> blockToWords(const QByteArray& block);
    static QByteArray wordsToBlock(const QVector<quint32>& words);

    // One frame per word: total = words.size(), current = word index. Only
    // words [first, first + count) are produced (count -1: to the end).
    static QVector<kv_hid_new::CustomHidFrameInfo> blockFrames(quint32 cmd, const QVector<quint32>& words,
                                                               int first = 0, int count = -1);
};
