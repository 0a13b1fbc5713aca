// Start-up on a real X screen (run it under Xvfb): the time from starting a
// process to its first mapped top-level window, for the program and for the
// reference window (a minimal Qt Charts window), in turn, several times; the
// program's resident memory a moment after start; its CPU use while idle with
// no device; and a start right after a killed instance against a normal one.
// The program runs in a working folder of its own under /tmp with its
// settings there (a first start warms it up), on the system hidapi (no
// device), with a single-instance tag of its own.
// Usage: xvfb-run -a -s "-screen 0 1600x1000x24" bench_start_x11 PROGRAM REFERENCE [runs] [idle seconds]
//            [FOLDER]
// FOLDER, when given, is copied into the working folder first (the files of a
// long-used installation: make_start_fixture.py makes one); the idle figures
// then count its configurations and curves too.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Launch
{
    pid_t pid = -1;
    double mappedMs = -1; // -1: no window within the bound
};

xcb_connection_t* x = nullptr;
xcb_window_t root = 0;

// Drops the events already queued.
void drainEvents()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(x))
        std::free(e);
}

// Starts `argv` in `dir` with `env` added and waits (at most `boundMs`) for a
// top-level window of any client to be mapped; nothing else runs meanwhile.
Launch start(const std::vector<std::string>& argv, const std::string& dir,
             const std::vector<std::string>& env, int boundMs = 20000)
{
    xcb_flush(x);
    drainEvents();
    Launch l;
    const auto t0 = Clock::now();
    l.pid = fork();
    if (l.pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        for (const std::string& kv : env)
            putenv(strdup(kv.c_str()));
        // What the process prints goes to BENCH_START_LOG, else nowhere.
        const char* log = getenv("BENCH_START_LOG");
        const int quiet = open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
            std::free(e);
            if (mapped) {
                l.mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                return l;
            }
        }
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (waited > boundMs)
            return l;
        poll(&fd, 1, 50);
    }
}

bool waitExit(pid_t pid, int boundMs)
{
    const auto t0 = Clock::now();
    while (std::chrono::duration<double, std::milli>(Clock::now() - t0).count() < boundMs) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Ends a started process: SIGTERM (a normal quit), SIGKILL if it lingers.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    if (!waitExit(pid, 10000)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void killHard(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// User plus system CPU time of a process, in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::atof(field.c_str());
        if (i == 15)
            stime = std::atof(field.c_str());
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Wake-ups so far of every thread of a process: the times a thread went to
// sleep of its own accord (voluntary context switches), summed over its
// threads, and the same per thread name.
long wakeUps(pid_t pid, std::vector<std::pair<std::string, long>>* perThread = nullptr)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long total = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream status(tasks + "/" + e->d_name + "/status");
        std::string line, name;
        long count = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                count = std::atol(line.c_str() + 24);
        }
        total += count;
        if (perThread)
            perThread->push_back({name + " (" + e->d_name + ")", count});
    }
    closedir(dir);
    return total;
}

struct Figures
{
    double min = 0, median = 0, max = 0;
};

Figures figuresOf(std::vector<double> v)
{
    if (v.empty())
        return {-1, -1, -1};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0, v.back()};
}

void print(const char* what, const Figures& f, const char* unit, size_t n)
{
    std::printf("%-52s min %9.1f  median %9.1f  max %9.1f %s  (%zu runs)\n", what, f.min, f.median, f.max,
                unit, n);
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM REFERENCE [runs] [idle seconds] [FOLDER]\n", argv[0]);
        return 2;
    }
    // The processes start in a working folder of their own.
    char* programPath = realpath(argv[1], nullptr);
    char* referencePath = realpath(argv[2], nullptr);
    if (!programPath || !referencePath) {
        std::fprintf(stderr, "no such program: %s\n", programPath ? argv[2] : argv[1]);
        return 2;
    }
    const std::string program = programPath;
    const std::string reference = referencePath;
    std::free(programPath);
    std::free(referencePath);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    const int idleSeconds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 20;

    x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display: run it under Xvfb (xvfb-run -a ...)\n");
        return 1;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    char folder[] = "/tmp/ko-bench-start-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder;
    if (argc > 5) {
        const std::string copy = "cp -R '" + std::string(argv[5]) + "'/. '" + dir + "'";
        if (std::system(copy.c_str()) != 0) {
            std::fprintf(stderr, "could not copy %s\n", argv[5]);
            return 1;
        }
    }
    const std::string tag = "KO_INSTANCE_TAG=bench-start-" + std::to_string(getpid());
    std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir + "/config", tag};
    // BENCH_START_DEBUG=1: the debug lines written as shipped (to BENCH_START_LOG or /dev/null).
    if (!getenv("BENCH_START_DEBUG"))
        env.push_back("QT_LOGGING_RULES=*.debug=false");
    const std::vector<std::string> programArgs = {program};
    const std::vector<std::string> referenceArgs = {reference};

    // Warm-up: the program's first start writes its files; both load their libraries once.
    for (const auto* args : {&programArgs, &referenceArgs}) {
        const Launch l = start(*args, dir, env);
        if (l.mappedMs < 0) {
            std::fprintf(stderr, "%s mapped no window\n", (*args)[0].c_str());
            killHard(l.pid);
            return 1;
        }
        pause(1500);
        stop(l.pid);
    }

    std::vector<double> programMs, referenceMs, ratios, residentMb;
    for (int run = 0; run < runs; ++run) {
        const Launch p = start(programArgs, dir, env);
        pause(2000);
        residentMb.push_back(residentKb(p.pid) / 1024.0);
        stop(p.pid);
        const Launch r = start(referenceArgs, dir, env);
        pause(300);
        stop(r.pid);
        if (p.mappedMs < 0 || r.mappedMs < 0) {
            std::fprintf(stderr, "run %d: a window was not mapped\n", run);
            continue;
        }
        programMs.push_back(p.mappedMs);
        referenceMs.push_back(r.mappedMs);
        ratios.push_back(p.mappedMs / r.mappedMs);
    }

    // Starting right after a killed instance, against a normal start.
    std::vector<double> normalMs, afterKillMs;
    for (int run = 0; run < runs; ++run) {
        const Launch normal = start(programArgs, dir, env);
        pause(1000);
        if (normal.mappedMs >= 0)
            normalMs.push_back(normal.mappedMs);
        killHard(normal.pid);
        const Launch next = start(programArgs, dir, env);
        pause(1000);
        if (next.mappedMs >= 0)
            afterKillMs.push_back(next.mappedMs);
        stop(next.pid);
    }

    // Idle: the program's CPU time over a stretch after start-up, no device.
    const Launch idle = start(programArgs, dir, env);
    pause(3000);
    std::vector<std::pair<std::string, long>> threadsBefore, threadsAfter;
    const double before = cpuSeconds(idle.pid);
    const long wakeUpsBefore = wakeUps(idle.pid, &threadsBefore);
    pause(idleSeconds * 1000);
    const double after = cpuSeconds(idle.pid);
    const long wakeUpsAfter = wakeUps(idle.pid, &threadsAfter);
    stop(idle.pid);

    print("program: process start to first mapped window", figuresOf(programMs), "ms", programMs.size());
    print("reference window: the same", figuresOf(referenceMs), "ms", referenceMs.size());
    print("program / reference, run by run", figuresOf(ratios), "x", ratios.size());
    print("program: resident memory 2 s after start", figuresOf(residentMb), "MB", residentMb.size());
    print("program: normal start (to first mapped window)", figuresOf(normalMs), "ms", normalMs.size());
    print("program: start right after a killed instance", figuresOf(afterKillMs), "ms", afterKillMs.size());
    std::printf("%-52s %9.2f %% of a core over %d s\n", "program: CPU while idle, no device",
                100.0 * (after - before) / idleSeconds, idleSeconds);
    std::printf("%-52s %9.2f per second over %d s\n", "program: wake-ups while idle, no device",
                double(wakeUpsAfter - wakeUpsBefore) / idleSeconds, idleSeconds);
    for (const auto& t : threadsAfter) {
        long was = 0;
        for (const auto& b : threadsBefore)
            if (b.first == t.first)
                was = b.second;
        if (t.second - was > 0)
            std::printf("    %-48s %9.2f per second\n", t.first.c_str(),
                        double(t.second - was) / idleSeconds);
    }
    xcb_disconnect(x);
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
