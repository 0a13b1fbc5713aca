// hidapi's functions over the emulated device. Every public function of the
// system hidapi is defined here, so a preloaded libkvemu.so never lets the
// program hand one of our handles to the real library.
#include "EmulatedDevice.h"

#include <hidapi.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

using kvemu::EmulatedDevice;

namespace {
// hid_device is opaque to hidapi's callers, so each pointer handed out is an
// EmulatedDevice::Handle cast to it, and this cast turns it back before the device sees it.
EmulatedDevice::Handle* handle(hid_device* dev)
{
    return reinterpret_cast<EmulatedDevice::Handle*>(dev);
}

// The inverse of handle(); a null Handle from a refused open becomes a null hid_device, which
// hidapi callers read as failure.
hid_device* device(EmulatedDevice::Handle* h)
{
    return reinterpret_cast<hid_device*>(h);
}

// Copies the string and its terminator into malloc'd storage so hid_free_enumeration can release
// it with std::free; L"" still allocates one wchar_t, and a failed allocation returns null.
wchar_t* wideCopy(const wchar_t* s)
{
    const size_t n = std::wcslen(s) + 1;
    auto* out = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (out)
        std::wmemcpy(out, s, n);
    return out;
}

// wcsncpy leaves no terminator when the source fills the buffer, hence the forced one: "Kovalin"
// with maxlen 4 copies "Kova", then the last slot is overwritten, giving "Kov". A null buffer or
// zero maxlen is refused first, since maxlen - 1 would otherwise wrap.
int copyString(const std::wstring& s, wchar_t* string, size_t maxlen)
{
    if (!string || maxlen == 0)
        return -1;
    std::wcsncpy(string, s.c_str(), maxlen);
    string[maxlen - 1] = L'\0';
    return 0;
}

// The one path enumeration reports; hid_open_path accepts this exact string and nothing else.
const char kPath[] = "kvemu:0";
} // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    // Only fetches the shared device and discards the reference; success is reported
    // unconditionally.
    EmulatedDevice::instance();
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    // Nothing is torn down, so the device and any open handles outlive the call.
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                  unsigned short product_id)
{
    EmulatedDevice& emu = EmulatedDevice::instance();
    // Noted before the match test, so enumerations that find nothing are recorded too.
    emu.noteEnumeration();
    if (!emu.matches(vendor_id, product_id))
        return nullptr;
    // calloc zeroes every field not set below, next included, so the list holds a single entry.
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    if (!info)
        return nullptr;
    const std::string name = emu.modelName();
    // Widens the model name byte by byte, one wchar_t per char.
    const std::wstring product(name.begin(), name.end());
    // Each string is heap-allocated because hid_free_enumeration frees every one of them.
    info->path = strdup(kPath);
    info->vendor_id = emu.vendorId();
    info->product_id = emu.productId();
    info->serial_number = wideCopy(L"");
    info->manufacturer_string = wideCopy(L"Kovalin");
    info->product_string = wideCopy(product.c_str());
    info->bus_type = HID_API_BUS_USB;
    return info;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    // Walks the whole chain, so a null list is accepted and a longer one released entry by entry.
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t* serial_number)
{
    // Only a null or empty serial passes, matching the empty serial that enumeration reports.
    if (serial_number && *serial_number)
        return nullptr; // the device has no serial number
    return device(EmulatedDevice::instance().open(vendor_id, product_id));
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    if (!path || std::strcmp(path, kPath) != 0)
        return nullptr;
    EmulatedDevice& emu = EmulatedDevice::instance();
    // Opened with the device's own identity, so the path alone selects it; open() still decides
    // whether it succeeds.
    return device(emu.open(emu.vendorId(), emu.productId()));
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    // Nothing is checked here: null, closed or stale handles go straight to the device, which
    // decides the result.
    return EmulatedDevice::instance().write(handle(dev), data, length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                                 int milliseconds)
{
    return EmulatedDevice::instance().read(handle(dev), data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    // A timeout of -1 makes the read wait until a report arrives or the device fails it.
    return EmulatedDevice::instance().read(handle(dev), data, length, -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    // The mode is passed on even for a null handle; the return value depends only on whether dev
    // is null.
    EmulatedDevice::instance().setNonBlocking(handle(dev), nonblock != 0);
    return dev ? 0 : -1;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device*, const unsigned char*, size_t)
{
    return -1; // the device has no feature reports
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device*, unsigned char*, size_t)
{
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device*, unsigned char*, size_t)
{
    return -1;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    EmulatedDevice::instance().close(handle(dev));
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    // Answers without asking the device; only whether dev is null is checked, as for the serial
    // below.
    return dev ? copyString(L"Kovalin", string, maxlen) : -1;
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    if (!dev)
        return -1;
    const std::string name = EmulatedDevice::instance().modelName();
    // The same widened model name that hid_enumerate reports.
    return copyString(std::wstring(name.begin(), name.end()), string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return dev ? copyString(L"", string, maxlen) : -1;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info(hid_device* dev)
{
    // The device builds the info, and so decides what a null handle yields.
    return EmulatedDevice::instance().deviceInfo(handle(dev));
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device*, int, wchar_t*, size_t)
{
    return -1;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    // Chosen only by whether dev is null, never from a recorded error; both are string literals
    // and must not be freed.
    return dev ? L"Emulated device: read or write failed (device gone or handle closed)"
               : L"Emulated device: no matching device present";
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version(void)
{
    // Reports the version of the hidapi header this library was built against; static storage
    // keeps the returned pointer valid for the whole run.
    static const hid_api_version version = {HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR,
                                            HID_API_VERSION_PATCH};
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"

#ifdef KVEMU_PRELOAD
// The emulated device comes and goes without udev hearing of it: preloaded,
// the program is given no udev monitor, so it looks for the device on its
// clock and sees every plug-in.
struct udev;
struct udev_monitor;
// Built only with KVEMU_PRELOAD; with C linkage it interposes the libudev function of the same
// name once preloaded, ignoring both arguments. Forward declarations suffice because only pointers
// to the udev types appear.
extern "C" struct udev_monitor* udev_monitor_new_from_netlink(struct udev*, const char*)
{
    return nullptr;
}
#endif
