#pragma once

#include <csignal>
#include <sys/resource.h>

// Stands in for a full disk without root or a special mount: while it lives,
// the process may not make any file longer than `bytes`; a write past that
// fails with EFBIG (SIGXFSZ, which would end the process, is ignored). Already
// written files stay readable.
class FullDisk
{
public:
    explicit FullDisk(unsigned long bytes)
    {
        ok = getrlimit(RLIMIT_FSIZE, &saved) == 0;
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = rlim_t(bytes);
        ok = ok && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool active() const { return ok; }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
    bool ok = false;
};
