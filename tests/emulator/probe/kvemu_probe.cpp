// Opens the device through hidapi, sends the connect command and prints every
// frame it reads until the identification arrives or the time runs out.
// Usage: kvemu_probe [milliseconds]
#include <hidapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Without an argument the budget is 2000 ms; atoi yields 0 for text that is not a number, and
    // a budget of 0 or less skips the loop, printing "frames 0".
    const int budgetMs = argc > 1 ? std::atoi(argv[1]) : 2000;
    // Exit codes tell the failures apart: 2 for init, 1 for no device, 3 for a short write, 0
    // otherwise, a failed read included.
    if (hid_init() != 0)
        return 2;
    hid_device* dev = hid_open(0x2B47, 0x7C51, nullptr);
    if (!dev) {
        std::printf("no device\n");
        return 1;
    }
    const unsigned char connect[16] = {0x00, 0x22, 0x33, 0x20, 0x01, 0x01, 0x11, 0x01,
                                       0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x66, 0x77};
    // The whole 16-byte array, report number 0 first, must be taken in one write.
    if (hid_write(dev, connect, sizeof connect) != 16)
        return 3;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
    int frames = 0;
    while (std::chrono::steady_clock::now() < end) {
        unsigned char r[16];
        // 50 ms reads keep the deadline checked often; a timeout returns 0 and, like any report of
        // another length, is skipped.
        const int n = hid_read_timeout(dev, r, sizeof r, 50);
        if (n < 0) {
            std::printf("read failed\n");
            break;
        }
        if (n != 16)
            continue;
        // Incoming reports carry no leading report number, so the command sits in bytes 5 and 6
        // and the data, most significant byte first, in bytes 7 to 10; bytes 3 and 4 are printed
        // after them.
        const unsigned cmd = unsigned(r[5]) << 8 | r[6];
        const unsigned long data =
            (unsigned long)r[7] << 24 | (unsigned long)r[8] << 16 | (unsigned long)r[9] << 8 | r[10];
        ++frames;
        // Frames with these three commands are counted but not printed.
        if (cmd != 0x1106 && cmd != 0x1105 && cmd != 0x1113)
            std::printf("frame 0x%04X %lu %u %u\n", cmd, data, unsigned(r[3]), unsigned(r[4]));
        // Either of these two commands ends the loop before the budget runs out.
        if (cmd == 0x1203 || cmd == 0x1207)
            break;
    }
    std::printf("frames %d\n", frames);
    hid_close(dev);
    hid_exit();
    return 0;
}
