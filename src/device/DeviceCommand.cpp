/*
 * Encodes values and data blocks into the device's HID frames. frame stamps each command with the
 * host protocol. bandGainData and bandQData scale a gain or Q value to the integer the device
 * takes. blockToWords and wordsToBlock pack bytes into little-endian 32-bit words and back.
 * blockFrames sends a range of those words, one frame per word.
 */
#include "DeviceCommand.h"

#include <algorithm>
#include <cmath>

namespace {
// Gains and Q values are decimal steps held in doubles (2.3 dB is
// 22.999999999999996 after x10); nudge by far less than one step before
// truncating so an exact step never drops to the one below.
qint32 truncScaled(double value, double scale)
{
    const double scaled = value * scale;
    // The nudge grows with the magnitude: at 23 it is 2.3e-6, far below one step.
    const double nudge = 1e-7 * std::max(1.0, std::fabs(scaled));
    return qint32(std::trunc(scaled >= 0 ? scaled + nudge : scaled - nudge));
}
} // namespace

kv_hid_new::CustomHidFrameInfo DeviceCommand::frame(quint32 cmd, quint32 data, quint8 total, quint8 current)
{
    kv_hid_new::CustomHidFrameInfo f;
    f.cmd = cmd;
    f.data = data;
    f.total = total;
    f.current = current;
    f.protocol = HostProtocol;
    return f;
}

qint32 DeviceCommand::bandGainData(double gainDb, bool tenthDb)
{
    // A tenth-dB device takes 2.3 dB as 23. Otherwise the unit is half a dB, so 2.3 dB becomes
    // 4.6, truncated toward zero to 4.
    return truncScaled(gainDb, tenthDb ? 10.0 : 2.0);
}

qint32 DeviceCommand::bandQData(double q)
{
    return truncScaled(q, 10000.0);
}

QVector<quint32> DeviceCommand::blockToWords(const QByteArray& block)
{
    // A trailing partial word is zero-padded: 5 bytes give 2 words, with the fifth byte in the low
    // byte of the second word.
    QVector<quint32> words((block.size() + 3) / 4, 0);
    for (int i = 0; i < block.size(); ++i)
        words[i / 4] |= quint32(quint8(block[i])) << (8 * (i % 4));
    return words;
}

QByteArray DeviceCommand::wordsToBlock(const QVector<quint32>& words)
{
    // The result is always a multiple of four bytes; any padding from blockToWords comes back as
    // zero bytes.
    QByteArray block(words.size() * 4, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((words[i / 4] >> (8 * (i % 4))) & 0xFF);
    return block;
}

QVector<kv_hid_new::CustomHidFrameInfo> DeviceCommand::blockFrames(quint32 cmd, const QVector<quint32>& words,
                                                                   int first, int count)
{
    QVector<kv_hid_new::CustomHidFrameInfo> frames;
    const int total = words.size();
    // A negative count means up to the end, and a negative first starts at 0. Each frame carries
    // the whole block's size as total and its own index as current, whatever range is sent.
    const int end = count < 0 ? total : std::min(total, first + count);
    for (int i = std::max(0, first); i < end; ++i)
        frames.append(frame(cmd, words[i], quint8(total), quint8(i)));
    return frames;
}
