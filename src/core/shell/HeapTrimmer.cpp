/*
 * A poke starts one coarse single-shot delay; when it ends, the trim runs and trimmed reports
 * whether glibc returned any memory.
 */
#include "core/shell/HeapTrimmer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

HeapTrimmer::HeapTrimmer(QObject* parent, int delayMs) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { emit trimmed(trimNow()); });
}

void HeapTrimmer::poke()
{
    if (!m_timer.isActive())
        m_timer.start();
}

bool HeapTrimmer::pending() const
{
    return m_timer.isActive();
}

bool HeapTrimmer::trimNow()
{
#if defined(__GLIBC__)
    // A padding of 0 keeps nothing spare at the heap top; malloc_trim returns 1 when it released
    // memory.
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}
