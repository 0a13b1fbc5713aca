#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

// A small pool of standard threads running queued tasks in commit order.
// Tasks are only taken while the pool is running; start() and stop() only
// flip that switch.
class ThreadPool
{
public:
    // The process-wide pool (4 workers requested). Created on first use and
    // never destroyed: its workers stay blocked until the process ends, so
    // exit never meets a joinable thread.
    static ThreadPool& instance();

    // A pool of its own with the worker count derived from the requested
    // count and the machine's thread count. Destroying it ends and joins its
    // workers (after the task each is running).
    explicit ThreadPool(std::size_t requested,
                        unsigned hardwareThreads = std::thread::hardware_concurrency());
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Halved once when the machine reports fewer threads than requested
    // (0, unknown, counts as fewer).
    static std::size_t workerCountFor(std::size_t requested, unsigned hardwareThreads);

    std::size_t workerCount() const { return m_workerCount; }
    bool isRunning() const { return running.load(); }
    void start() { running.store(true); }
    void stop() { running.store(false); }

    // Queues the task. While the pool is not running the task is dropped and
    // the future is invalid (valid() is false): test it before waiting.
    std::future<void> commit(std::function<void()> task);

private:
    void spawnWorkers();
    void workerLoop();

    std::size_t m_workerCount;
    std::vector<std::thread> workers;
    std::queue<std::packaged_task<void()>> tasks;
    std::mutex mutex;
    std::condition_variable wakeup;
    std::atomic<bool> running{false};
    std::atomic<int> busy{0};
    bool quitting = false; // guarded by mutex; only a pool that is destroyed sets it
};
