#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <array>
#include <atomic>

#include <hidapi.h>

// One 16-byte HID report as it travels in either direction.
using HidReport = std::array<quint8, 16>;

// The open device handle, shared by the receive thread and every send. The
// polling thread stores it; the receive thread clears and closes it when the
// connection is lost.
extern std::atomic<hid_device*> currentHidDevice;

// Stateless frame codec and send operation. Also the second base of the
// receive thread.
class kv_hid_new
{
public:
    struct CustomHidFrameInfo
    {
        quint32 cmd = 0;
        quint32 data = 0;
        quint8 total = 0;
        quint8 current = 0;
        quint32 protocol = 0;
    };

    kv_hid_new() {}

    // Writes the frame to the open device and returns hid_write's result, or
    // -1 (nothing written) while no device is open.
    static int sendFrame(const CustomHidFrameInfo& frame);

    // Host-to-device report: report ID 0, markers, big-endian fields.
    static HidReport encodeReport(const CustomHidFrameInfo& frame);

    // Device-to-host report (no report ID). Returns false for a report that
    // fails the marker test or carries command 0; logs a good one.
    static bool decodeReport(const quint8* bytes, CustomHidFrameInfo* frame);

    // Closes a handle that is no longer read, clearing currentHidDevice when
    // it still holds it. Serialised with sendFrame so no write uses a closed
    // handle.
    static void releaseDevice(hid_device* device);

    // Registers the frame record for queued signals under its full name.
    static void registerFrameType();
};

Q_DECLARE_METATYPE(kv_hid_new::CustomHidFrameInfo)
