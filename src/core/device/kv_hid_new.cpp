/*
 * Encodes and decodes the device's 16-byte custom HID frames and writes them to the single shared
 * handle in currentHidDevice. sendFrame and releaseDevice share one mutex, so a handle cannot be
 * closed in the middle of a write, while decodeReport only parses a buffer it is given.
 * registerFrameType must run before frames are passed through queued signals.
 */
#include "core/device/kv_hid_new.h"

#include <QDebug>
#include <QString>

#include <mutex>

// Atomic because it is read and cleared from different threads; null means there is no device to
// write to.
std::atomic<hid_device*> currentHidDevice{nullptr};

namespace {
// Writes (GUI thread) and the close of a lost handle (receive thread) must not
// overlap; reads never take it.
std::mutex& writeMutex()
{
    static std::mutex m;
    return m;
}

// Formatted by the logger itself: a frame goes out at every knob notch, and a
// stream built for each line cost more than its sending.
void logFrame(const char* what, const kv_hid_new::CustomHidFrameInfo& f)
{
    qDebug("%s cmd:0x%X data:%d total:%d current:%d protocl:0x%X", what, unsigned(f.cmd),
           int(static_cast<qint32>(f.data)), int(f.total), int(f.current), unsigned(f.protocol));
}
} // namespace

HidReport kv_hid_new::encodeReport(const CustomHidFrameInfo& f)
{
    // This is the outgoing layout. Byte 0 is zero, 1–2 are 0x22 0x33, 3 is protocol, 4 total, 5
    // current, 6–7 the command high byte first, 8–11 the data high byte first, and 14–15 are 0x66
    // 0x77. For example, cmd 0x1207 gives r[6]=0x12 and r[7]=0x07.
    HidReport r{};
    r[0] = 0x00;
    r[1] = 0x22;
    r[2] = 0x33;
    r[3] = quint8(f.protocol & 0xFF);
    r[4] = f.total;
    r[5] = f.current;
    r[6] = quint8((f.cmd >> 8) & 0xFF);
    r[7] = quint8(f.cmd & 0xFF);
    r[8] = quint8((f.data >> 24) & 0xFF);
    r[9] = quint8((f.data >> 16) & 0xFF);
    r[10] = quint8((f.data >> 8) & 0xFF);
    r[11] = quint8(f.data & 0xFF);
    r[12] = 0x00;
    r[13] = 0x00;
    r[14] = 0x66;
    r[15] = 0x77;
    return r;
}

int kv_hid_new::sendFrame(const CustomHidFrameInfo& frame)
{
    const HidReport report = encodeReport(frame);
    logFrame("send", frame);
    // Encoding and logging happen outside the lock. The handle is loaded under it, so
    // releaseDevice cannot close the handle between load and hid_write.
    std::lock_guard<std::mutex> lock(writeMutex());
    hid_device* device = currentHidDevice.load();
    if (!device)
        return -1;
    return hid_write(device, report.data(), report.size());
}

bool kv_hid_new::decodeReport(const quint8* b, CustomHidFrameInfo* frame)
{
    if (b[5] == 0x12 && b[6] == 0x07)
        qDebug().noquote() << QString::asprintf("recive cmd:0x%X", 0x1207u);
    // Incoming bytes sit one position earlier than encodeReport's: there is no leading zero byte,
    // so the markers are at 0–1, the command at 5–6 and the trailer at 13–14.
    if (b[0] != 0x22 || b[1] != 0x33 || b[13] != 0x66 || b[14] != 0x77)
        return false;
    CustomHidFrameInfo f;
    f.cmd = quint32(b[5]) << 8 | b[6];
    f.data = quint32(b[7]) << 24 | quint32(b[8]) << 16 | quint32(b[9]) << 8 | b[10];
    f.total = b[3];
    f.current = b[4];
    f.protocol = b[2];
    // A frame with good markers but command 0 is still rejected, and *frame is left untouched.
    if (f.cmd == 0)
        return false;
    logFrame("recive", f);
    *frame = f;
    return true;
}

void kv_hid_new::releaseDevice(hid_device* device)
{
    if (!device)
        return;
    std::lock_guard<std::mutex> lock(writeMutex());
    hid_device* expected = device;
    // The global is cleared only if it still holds this handle, so a newer handle stored meanwhile
    // survives; the given handle is closed either way.
    currentHidDevice.compare_exchange_strong(expected, nullptr);
    hid_close(device);
}

void kv_hid_new::registerFrameType()
{
    // Qt needs the type registered by name to copy it across queued connections such as the one
    // feeding do_cmd_S.
    qRegisterMetaType<kv_hid_new::CustomHidFrameInfo>("kv_hid_new::CustomHidFrameInfo");
}
