#pragma once

#include "core/device/kv_hid_new.h"

#include <QThread>

#include <atomic>

// The receive thread, one run per connection: waits on 16-byte reads of the
// open device and hands every valid frame to the GUI thread. A failed read
// closes the lost handle, reports the disconnection and ends the run.
class kv_hid_new_recv : public QThread, public kv_hid_new
{
    Q_OBJECT
public:
    // hidapi cannot cut a blocked read short, and closing the handle under a
    // read frees what the read uses; each read therefore waits at most this
    // long, so a run can be told to end.
    static constexpr int ReadSliceMs = 100;

    explicit kv_hid_new_recv(QObject* parent = nullptr);
    ~kv_hid_new_recv() override;

    // Ends the current run (GUI thread, when the program quits): the run
    // closes its handle and ends without reporting a disconnection. True once
    // no run is left; false when the run has not ended within timeoutMs.
    bool stop(unsigned long timeoutMs);

signals:
    void HidDeviceDisconnected();
    void kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo chfi);

protected:
    void run() override;

private:
    std::atomic<bool> stopRequested{false};
};

// The receive thread object, created once by the main window (no parent) and
// kept for the whole process; null until then.
extern kv_hid_new_recv* hidReceiver;
// Creates it on the first call; returns it.
kv_hid_new_recv* ensureHidReceiver();
