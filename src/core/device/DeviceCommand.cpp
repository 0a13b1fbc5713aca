/*
 * Builds host frames and converts configuration blocks between bytes and 32-bit little-endian
 * words. blockFrames then splits a word list into one frame per word, numbered by its index.
 */
#include "core/device/DeviceCommand.h"

#include <algorithm>
#include <cmath>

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

QVector<quint32> DeviceCommand::blockToWords(const QByteArray& block)
{
    // The size rounds up, so 5 bytes give 2 words, and the second word holds byte 4 in its low
    // byte with zeros above it.
    QVector<quint32> words((block.size() + 3) / 4, 0);
    for (int i = 0; i < block.size(); ++i)
        words[i / 4] |= quint32(quint8(block[i])) << (8 * (i % 4));
    return words;
}

QByteArray DeviceCommand::wordsToBlock(const QVector<quint32>& words)
{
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
    const int end = count < 0 ? total : std::min(total, first + count);
    // A negative first starts at 0 and the end never passes the list. Each frame's total and
    // current are cast to quint8, which holds the block sizes used here (39 and 74).
    for (int i = std::max(0, first); i < end; ++i)
        frames.append(frame(cmd, words[i], quint8(total), quint8(i)));
    return frames;
}
