#pragma once

#include <QThread>

#include <atomic>

// The polling thread: tries to open the device every 10 ms until it succeeds,
// stores the handle in currentHidDevice, reports success and ends.
class ConnectThread : public QThread
{
    Q_OBJECT
public:
    static constexpr unsigned short VendorId = 0x2B47;
    static constexpr unsigned short ProductId = 0x7C51;
    static constexpr int PollIntervalMs = 10;

    explicit ConnectThread(QObject* parent = nullptr);
    ~ConnectThread() override;

    void setRunning(bool running);

    std::atomic<bool> running{true};

signals:
    void Connected_Success();
    // The connection text to show while polling, in the label's padded form;
    // emitted on the GUI thread.
    void connectionTextChanged(const QString& labelText);

protected:
    void run() override;

private:
    void showDisconnected();

    std::atomic<bool> textUpdatePending{false};
};

// The polling thread object, created once by the main window (no parent) and
// kept for the whole process; null until then.
extern ConnectThread* connectThread;
// Creates it on the first call; returns it.
ConnectThread* ensureConnectThread();
