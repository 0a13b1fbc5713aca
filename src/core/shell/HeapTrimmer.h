#pragma once

#include <QObject>
#include <QTimer>

// Hands freed heap pages back to the system a little after a burst of work.
// glibc keeps freed small blocks inside its heap, so after thousands of
// switches and notches the resident size creeps up although the live heap
// stays flat. A trim once the burst is a few seconds old keeps the resident
// size near the live heap. No timer runs while nothing happens.
class HeapTrimmer : public QObject
{
    Q_OBJECT
public:
    explicit HeapTrimmer(QObject* parent = nullptr, int delayMs = 2000);

    // Work happened: trim once the delay has passed (not restarted by
    // further pokes, so steady use still trims every delay).
    void poke();
    bool pending() const;

    // Returns the freed pages now; true when any were returned.
    static bool trimNow();

signals:
    void trimmed(bool released);

private:
    QTimer m_timer;
};
