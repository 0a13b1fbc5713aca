/*
 * Tests ThreadPool, which runs committed callables on worker threads and hands back a std::future
 * for each. workerCountFor derives the worker count from a cap and the hardware thread count, and
 * the constructor uses the same rule. commit returns an invalid future when the pool is not
 * running. stop lets a running task end but leaves queued tasks waiting. Tasks block on Gates so
 * the tests can hold workers busy and observe queue order. The exit tests run this same executable
 * again as a child, using the process-wide instance(), so that a hang or crash at exit shows up in
 * the child's result.
 */
#include "core/shell/ThreadPool.h"

#include <QtTest>

#include <chrono>
#include <cstring>
#include <iostream>

using namespace std::chrono_literals;

namespace {

// A one-shot gate a task can wait on. A gate nobody opened opens as it goes
// (its promise is abandoned, which readies the future): declared after the
// pool, it lets a blocked worker go before the pool joins it, so a failed
// check ends the test instead of hanging it. For the same reason whatever a
// task writes to is declared before the pool: a worker may still run a queued
// task until the pool has joined it.
struct Gate
{
    std::promise<void> promise;
    // A shared_future can be copied into each task's capture, so every task holds its own handle
    // to wait on.
    std::shared_future<void> future = promise.get_future().share();
    void open() { promise.set_value(); }
};

// The child side of the exit test: use the process-wide pool the way the
// program does, then leave main() normally.
int poolChild(const char* mode)
{
    // This is the same object that every instance() call returns.
    ThreadPool& pool = ThreadPool::instance();
    // In "never-started" mode the child touches the pool only through instance() and leaves it
    // idle. The other modes leave it running or stopped when main returns.
    if (std::strcmp(mode, "never-started") != 0) {
        if (!pool.isRunning())
            pool.start();
        std::atomic<bool> ran{false};
        std::future<void> done = pool.commit([&ran] { ran = true; });
        // Exit code 3 means the committed task did not run within 10 seconds, or got no valid
        // future. The parent requires 0.
        if (!done.valid() || done.wait_for(10s) != std::future_status::ready || !ran)
            return 3;
        if (std::strcmp(mode, "stopped") == 0)
            pool.stop();
    }
    // endl flushes the line, so the parent can tell from the output that the child reached the end
    // of its work before exiting.
    std::cout << "child done" << std::endl;
    return 0;
}

} // namespace

class tst_threadpool : public QObject
{
    Q_OBJECT
private slots:
    void workerCount_data()
    {
        // The rows fix the results for a cap of 4: never above the cap, 3 hardware threads give 2,
        // and an unknown count (0, as hardware_concurrency reports it) gives 2.
        QTest::addColumn<unsigned>("hardware");
        QTest::addColumn<int>("workers");
        QTest::newRow("8 threads") << 8u << 4;
        QTest::newRow("4 threads") << 4u << 4;
        QTest::newRow("3 threads") << 3u << 2;
        QTest::newRow("2 threads") << 2u << 2;
        QTest::newRow("unknown") << 0u << 2;
    }

    void workerCount()
    {
        QFETCH(unsigned, hardware);
        QFETCH(int, workers);
        QCOMPARE(int(ThreadPool::workerCountFor(4, hardware)), workers);
        // The constructor must arrive at the same count as the static rule when given the same
        // inputs.
        ThreadPool pool(4, hardware);
        QCOMPARE(int(pool.workerCount()), workers);
    }

    void instanceIsOneAndFollowsTheMachine()
    {
        ThreadPool& pool = ThreadPool::instance();
        QCOMPARE(&ThreadPool::instance(), &pool);
        // The process-wide pool uses a cap of 4 and the machine's real thread count.
        QCOMPARE(pool.workerCount(), ThreadPool::workerCountFor(4, std::thread::hardware_concurrency()));
    }

    void commitBeforeStartIsDropped()
    {
        std::atomic<int> runs{0};
        ThreadPool pool(2, 8);
        QVERIFY(!pool.isRunning());
        std::future<void> dropped = pool.commit([&runs] { ++runs; });
        // An invalid future has no shared state, so the caller can see that the task was refused.
        QVERIFY(!dropped.valid());
        // Starting later does not bring the dropped task back.
        pool.start();
        std::future<void> later = pool.commit([&runs] { runs += 10; });
        QVERIFY(later.valid());
        QCOMPARE(later.wait_for(10s), std::future_status::ready);
        // 10 rather than 11: the task refused before start never runs.
        QCOMPARE(runs.load(), 10);
    }

    void commitAfterStopIsDropped()
    {
        std::atomic<bool> ran{false};
        ThreadPool pool(2, 8);
        pool.start();
        QVERIFY(pool.isRunning());
        pool.stop();
        QVERIFY(!pool.isRunning());
        std::future<void> dropped = pool.commit([&ran] { ran = true; });
        QVERIFY(!dropped.valid());
        // The pause gives a worker time to run the task if it had been queued after all.
        std::this_thread::sleep_for(50ms);
        QVERIFY(!ran);
    }

    void stopLetsTheRunningTaskFinish()
    {
        std::promise<void> started;
        // A cap of 1 gives a single worker, so the blocked task occupies the whole pool.
        ThreadPool pool(1, 8);
        pool.start();
        Gate gate;
        std::future<void> running = pool.commit([&started, f = gate.future] {
            started.set_value();
            f.wait();
        });
        QVERIFY(running.valid());
        // Waiting for the task to start makes sure that stop arrives while it runs, not while it
        // is still queued.
        QCOMPARE(started.get_future().wait_for(10s), std::future_status::ready);
        // stop is called before the gate opens, so it must return without waiting on the blocked
        // task, or the test would hang until the gate is destroyed.
        pool.stop();
        gate.open();
        QCOMPARE(running.wait_for(10s), std::future_status::ready);
    }

    // A task still queued when the pool stops waits; it is not run while stopped.
    void queuedTaskWaitsWhileStopped()
    {
        std::promise<void> started;
        std::atomic<bool> ran{false};
        ThreadPool pool(1, 8);
        pool.start();
        Gate gate;
        // This task keeps the only worker busy, so the next commit can only be queued.
        std::future<void> busy = pool.commit([&started, f = gate.future] {
            started.set_value();
            f.wait();
        });
        QCOMPARE(started.get_future().wait_for(10s), std::future_status::ready);
        std::future<void> queued = pool.commit([&ran] { ran = true; });
        QVERIFY(queued.valid());
        pool.stop();
        gate.open();
        QCOMPARE(busy.wait_for(10s), std::future_status::ready);
        // The queued task's future stays unready even after the worker comes free, because the
        // pool is stopped.
        QCOMPARE(queued.wait_for(50ms), std::future_status::timeout);
        QVERIFY(!ran);
    }

    void oneWorkerRunsInCommitOrder()
    {
        // No lock is used here: one worker runs the tasks one after another, and waiting on each
        // future orders these writes before the reads below.
        std::vector<int> order;
        ThreadPool pool(1, 8);
        pool.start();
        std::vector<std::future<void>> futures;
        for (int i = 0; i < 200; ++i)
            futures.push_back(pool.commit([&order, i] { order.push_back(i); }));
        for (std::future<void>& f : futures) {
            QVERIFY(f.valid());
            QCOMPARE(f.wait_for(10s), std::future_status::ready);
        }
        QCOMPARE(int(order.size()), 200);
        for (int i = 0; i < 200; ++i)
            QCOMPARE(order[i], i);
    }

    // Both workers busy: two more tasks wait and start in commit order as the
    // workers come free.
    void queuedTasksStartInCommitOrder()
    {
        std::mutex m;
        std::vector<int> order;
        std::promise<void> started1, started2;
        // A cap of 2 with 2 hardware threads gives two workers, which the next line confirms.
        ThreadPool pool(2, 2);
        QCOMPARE(int(pool.workerCount()), 2);
        pool.start();
        Gate gate1, gate2;
        std::future<void> first = pool.commit([&started1, f = gate1.future] {
            started1.set_value();
            f.wait();
        });
        std::future<void> second = pool.commit([&started2, f = gate2.future] {
            started2.set_value();
            f.wait();
        });
        QCOMPARE(started1.get_future().wait_for(10s), std::future_status::ready);
        QCOMPARE(started2.get_future().wait_for(10s), std::future_status::ready);

        std::future<void> third = pool.commit([&] {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(3);
        });
        std::future<void> fourth = pool.commit([&] {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(4);
        });
        // The pause would let a free worker pick up task 3. The empty vector shows that both
        // workers are held by their gates.
        std::this_thread::sleep_for(20ms);
        {
            std::lock_guard<std::mutex> lock(m);
            QVERIFY(order.empty());
        }
        // Only one worker is freed. It runs 3 and then 4 in commit order while the other stays
        // blocked on gate2.
        gate1.open();
        QCOMPARE(third.wait_for(10s), std::future_status::ready);
        QCOMPARE(fourth.wait_for(10s), std::future_status::ready);
        QCOMPARE(order, std::vector<int>({3, 4}));
        gate2.open();
        QCOMPARE(second.wait_for(10s), std::future_status::ready);
        QCOMPARE(first.wait_for(10s), std::future_status::ready);
    }

    void failingTaskReportsThroughItsFuture()
    {
        std::atomic<bool> ran{false};
        ThreadPool pool(1, 8);
        pool.start();
        // Calling an empty std::function throws std::bad_function_call. The exception reaches the
        // caller through the task's future, and the worker goes on to the next task.
        std::future<void> failed = pool.commit(std::function<void()>()); // an empty callable fails when run
        std::future<void> next = pool.commit([&ran] { ran = true; });
        QVERIFY(failed.valid());
        bool threw = false;
        try {
            failed.get();
        } catch (const std::bad_function_call&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(next.wait_for(10s), std::future_status::ready);
        QVERIFY(ran);
    }

    void processExitsCleanly_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("running at exit") << "running";
        QTest::newRow("stopped at exit") << "stopped";
        QTest::newRow("never started") << "never-started";
    }

    void processExitsCleanly()
    {
        QFETCH(QString, mode);
        QProcess child;
        // Runs this executable with the flag that main checks, so the child runs poolChild and not
        // the tests.
        child.start(QCoreApplication::applicationFilePath(), {"--pool-exit-child", mode});
        // 30 seconds is the limit for the child to exit. A pool that blocks exit fails here.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.readAllStandardOutput().contains("child done"));
    }
};

int main(int argc, char** argv)
{
    // Checked before QCoreApplication and QTest are set up, so the child uses only the pool and
    // std::cout.
    if (argc > 2 && std::strcmp(argv[1], "--pool-exit-child") == 0)
        return poolChild(argv[2]);
    QCoreApplication app(argc, argv);
    tst_threadpool test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_threadpool.moc"
