#pragma once

#include <QString>
#include <QThread>

#include <atomic>

// The polling thread: looks for the device until it can open it, stores the
// handle in currentHidDevice, reports success and ends. Looking is an
// enumeration for the device's ids, every few 10 ms periods (each one walks
// the system's HID devices); the device is opened only when it is listed
// (and, while it stays listed but cannot be opened, once a second).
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

    void setRunning(bool running);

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
    void queueTextCheck(bool newRun);
    void showDisconnected(bool newRun);

    std::atomic<bool> textUpdatePending{false};
    std::atomic<bool> newRunPending{false};
    // GUI thread only: the label text this poller showed last.
    QString shownText;
};

// The polling thread object, created once by the main window (no parent) and
// kept for the whole process; null until then.
extern ConnectThread* connectThread;
// Creates it on the first call; returns it.
ConnectThread* ensureConnectThread();
