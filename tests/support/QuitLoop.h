#pragma once

// Runs the application's own event loop, as the program does, until something
// asks it to quit; a loop that does not quit in time ends anyway, so the test
// fails instead of hanging.

#include <QCoreApplication>
#include <QTimer>

#include <functional>

// Starts `begin` from inside the loop. True when the loop quit with 0 before
// `limitMs` ran out.
inline bool runUntilQuit(const std::function<void()>& begin, int limitMs = 15000)
{
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(limitMs);
    QTimer::singleShot(0, begin);
    const int code = QCoreApplication::exec();
    return !timedOut && code == 0;
}
