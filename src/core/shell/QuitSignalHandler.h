#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Logging out ends running programs with SIGTERM; SIGTERM, SIGINT and SIGHUP
// take the program's normal quit path instead of ending it where it stands:
// the event loop is asked to quit, so everything connected to aboutToQuit
// runs. The signal handler only writes the signal's number into a socket pair;
// a notifier reads it on the thread that installed the handler.
class QuitSignalHandler : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignalHandler(QObject* parent = nullptr);
    // Puts the handlers that were there before back.
    ~QuitSignalHandler() override;

    // Catches the quit signals from the first line of main(), before anything
    // can take time: a signal that comes before install() waits in the socket
    // pair and quits the program once its event loop runs. False where the
    // platform has none of them or the pair cannot be made.
    static bool catchEarly();

    // Catches the quit signals (taking over what catchEarly() caught) and reads
    // them on this thread. False where the platform has none of them or the
    // socket pair cannot be made (the signals then end the program as before).
    // One handler at a time per process.
    bool install();
    static QList<int> handledSignals();

signals:
    // Emitted before the event loop is asked to quit.
    void quitRequested(int signal);

private slots:
    void readSignal();

private:
    QSocketNotifier* notifier = nullptr;
    bool installed = false;
};
