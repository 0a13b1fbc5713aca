#include "core/shell/ThreadPool.h"

#include <QDebug>

#include <system_error>

ThreadPool& ThreadPool::instance()
{
    // Deliberately never deleted: a static object would be destroyed at exit
    // with its workers still joinable, which aborts the process.
    static ThreadPool* const pool = new ThreadPool(4);
    return *pool;
}

ThreadPool::ThreadPool(std::size_t requested, unsigned hardwareThreads)
    : m_workerCount(workerCountFor(requested, hardwareThreads))
{
    spawnWorkers();
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    wakeup.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

std::size_t ThreadPool::workerCountFor(std::size_t requested, unsigned hardwareThreads)
{
    if (hardwareThreads < requested)
        return requested > 1 ? requested / 2 : requested;
    return requested;
}

void ThreadPool::spawnWorkers()
{
    workers.reserve(m_workerCount);
    for (std::size_t i = 0; i < m_workerCount; ++i) {
        try {
            workers.emplace_back(&ThreadPool::workerLoop, this);
        } catch (const std::system_error& e) {
            // Keep the workers we have; with none, commit() drops every task
            // and says so through an invalid future.
            qWarning() << "ThreadPool: cannot start worker thread:" << e.what();
            break;
        }
    }
    m_workerCount = workers.size();
}

std::future<void> ThreadPool::commit(std::function<void()> task)
{
    std::packaged_task<void()> packaged(std::move(task));
    std::future<void> done = packaged.get_future();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running.load() || m_workerCount == 0)
            return {};
        tasks.push(std::move(packaged));
    }
    if (static_cast<std::size_t>(busy.load()) != m_workerCount)
        wakeup.notify_one();
    return done;
}

void ThreadPool::workerLoop()
{
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wakeup.wait(lock, [this] { return quitting || (running.load() && !tasks.empty()); });
            if (quitting)
                return;
            task = std::move(tasks.front());
            tasks.pop();
        }
        ++busy;
        task(); // an exception ends up in the task's future
        --busy;
    }
}
