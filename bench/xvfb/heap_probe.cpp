// Preloaded into the program by bench_realpath_x11.py --probe: every 15 s the
// main thread writes the heap's figures (glibc's mallinfo2: the heap's size,
// the bytes in use and the bytes free in it, over all arenas), the pixmap
// cache's size and the number of widgets to the CSV file KO_HEAP_PROBE_LOG.
// A live heap that grows tells a leak or a filling cache from free space
// that glibc keeps; the program itself knows nothing of it.
#define Q_TEST_QPIXMAPCACHE // QPixmapCache::totalUsed()
#include <QPixmapCache>

#include <QApplication>
#include <QMetaObject>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

void sample(std::FILE* out, int seconds)
{
    const struct mallinfo2 heap = mallinfo2();
    // totalUsed() is in whole megabytes, rounded up
    std::fprintf(out, "%d,%zu,%zu,%zu,%d,%d\n", seconds, heap.arena, heap.uordblks, heap.fordblks,
                 QPixmapCache::totalUsed(), int(QApplication::allWidgets().size()));
    std::fflush(out);
}

__attribute__((constructor)) void startProbe()
{
    const char* path = std::getenv("KO_HEAP_PROBE_LOG");
    if (!path || !*path)
        return;
    std::FILE* out = std::fopen(path, "w");
    if (!out)
        return;
    std::fprintf(out, "seconds,heap_bytes,in_use_bytes,free_bytes,pixmap_cache_mb,widgets\n");
    std::fflush(out);
    std::thread([out] {
        for (int seconds = 15;; seconds += 15) {
            std::this_thread::sleep_for(std::chrono::seconds(15));
            if (QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [out, seconds] { sample(out, seconds); },
                    Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace
