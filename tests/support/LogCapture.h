#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Collects every log line of the process (any thread) from install() on and
// keeps them off the console. Install in initTestCase(): the test runner
// sets its own handler when it starts.
class LogCapture
{
public:
    static void install() { qInstallMessageHandler(&LogCapture::handler); }

    static QStringList lines()
    {
        QMutexLocker lock(&mutex());
        return store();
    }
    static void clear()
    {
        QMutexLocker lock(&mutex());
        store().clear();
    }
    static int count(const QString& line) { return lines().count(line); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&mutex());
        store().append(message);
    }
    static QStringList& store()
    {
        static QStringList s;
        return s;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
};
