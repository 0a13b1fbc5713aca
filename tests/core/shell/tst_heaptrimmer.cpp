/*
 * Checks that HeapTrimmer folds a burst of poke calls into a single trimmed signal after its
 * delay, emits nothing more while idle, and trims again on the next poke. It also checks that
 * trimNow succeeds when glibc's heap holds many freed blocks below a live one.
 */
#include "core/shell/HeapTrimmer.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer replaces glibc's malloc, so the heap test below is skipped under it.
#define KO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KO_UNDER_ASAN 1
#endif
#endif

class TestHeapTrimmer : public QObject
{
    Q_OBJECT
private slots:
    void burstOfPokesTrimsOnce();
    void trimReturnsFreedPagesInsideTheHeap();
};

// Steady use pokes many times a second: one trim per delay, none while idle.
void TestHeapTrimmer::burstOfPokesTrimsOnce()
{
    HeapTrimmer trimmer(nullptr, 1000);
    QSignalSpy spy(&trimmer, &HeapTrimmer::trimmed);
    QVERIFY(!trimmer.pending());
    for (int i = 0; i < 20; ++i)
        trimmer.poke();
    QVERIFY(trimmer.pending());
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    QVERIFY(!trimmer.pending());
    // Still one signal after this idle wait shows no second trim is queued without a new poke.
    QTest::qWait(300);
    QCOMPARE(spy.count(), 1);

    trimmer.poke();
    QVERIFY(trimmer.pending());
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
}

// Small blocks freed below a live one stay resident until trimmed.
void TestHeapTrimmer::trimReturnsFreedPagesInsideTheHeap()
{
#if !defined(__GLIBC__) || defined(KO_UNDER_ASAN)
    QSKIP("glibc's own allocator only");
#else
    // Trimming first keeps leftovers from earlier allocations out of the figures read below.
    HeapTrimmer::trimNow();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 4000; ++i) {
        blocks.emplace_back(new char[1000]);
        blocks.back()[0] = char(i);
    }
    // Allocated after the 4000 blocks, pin sits above them, so freeing them cannot shrink the heap
    // from its top.
    auto pin = std::make_unique<char[]>(1000);
    pin[0] = 1;
    blocks.clear();
    const struct mallinfo2 before = mallinfo2();
    // 4000 freed blocks of 1000 bytes give about 4,000,000 free bytes; the 3,000,000 floor leaves
    // margin for blocks malloc keeps aside.
    QVERIFY(before.fordblks >= 3000 * 1000);
    QVERIFY(HeapTrimmer::trimNow());
#endif
}

QTEST_MAIN(TestHeapTrimmer)
#include "tst_heaptrimmer.moc"
