#pragma once

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class DeviceEventSource;

// The polling thread: looks for the device until it can open it, stores the
// handle in currentHidDevice, reports success and ends. Looking is an
// enumeration for the device's ids (each one walks the system's HID
// devices): once when a run starts, then whenever the event source announces
// a change, or, with a source that cannot announce (or none), every few
// 10 ms periods. The device is opened only when it is listed (and, while it
// stays listed but cannot be opened, once a second).
class ConnectThread : public QThread
{
    Q_OBJECT
public:
    static constexpr unsigned short VendorId = 0x2B47;
    static constexpr unsigned short ProductId = 0x7C51;
    static constexpr int PollIntervalMs = 10;
    // Periods from one enumeration to the next (the thread sleeps between
    // them): a plug-in is found within this many periods.
    static constexpr int ListEveryPolls = 5;
    // While the device is listed but does not open (its node not yet
    // accessible, say), how often the open is tried again.
    static constexpr int ReopenIntervalMs = 1000;
    // How often a poll that finds nothing checks the label text again.
    static constexpr int TextCheckIntervalMs = 1000;

    explicit ConnectThread(QObject* parent = nullptr);
    ~ConnectThread() override;

    // Also wakes a thread waiting for a device event, so it sees the flag.
    void setRunning(bool running);

    // Where to hear of plug-ins from (it stays owned by its caller, and is
    // forgotten when destroyed); none: on the clock.
    void setEventSource(DeviceEventSource* source);
    // Looks again now (thread-safe): a device may have come or gone.
    void deviceListChanged();

    std::atomic<bool> running{true};

signals:
    void Connected_Success();
    // The connection text to show while polling, in the label's padded form;
    // emitted on the GUI thread, once per polling run and then only when the
    // text changes.
    void connectionTextChanged(const QString& labelText);

protected:
    void run() override;

private:
    // Sleeps until a change is announced, the running flag is set, or
    // timeoutMs pass (-1: no time-out). True when a change was announced.
    bool waitForChange(int timeoutMs);
    void queueTextCheck(bool newRun);
    void showDisconnected(bool newRun);

    std::atomic<bool> textUpdatePending{false};
    std::atomic<bool> newRunPending{false};
    // 0: the source announces every change; otherwise the clock's period.
    std::atomic<int> recheckMs{PollIntervalMs * ListEveryPolls};
    QPointer<DeviceEventSource> eventSource;
    QMutex wakeMutex;
    QWaitCondition wakeCondition;
    bool changePending = false; // under wakeMutex

    // GUI thread only: the label text this poller showed last.
    QString shownText;
};

// The polling thread object, created once by the main window (no parent) and
// kept for the whole process; null until then.
extern ConnectThread* connectThread;
// Creates it on the first call; returns it.
ConnectThread* ensureConnectThread();
