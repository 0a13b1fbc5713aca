#pragma once

#include "core/device/kv_hid_new.h"

#include <QThread>

// The receive thread, one run per connection: blocks on 16-byte reads of the
// open device and hands every valid frame to the GUI thread. A failed read
// closes the lost handle, reports the disconnection and ends the run.
class kv_hid_new_recv : public QThread, public kv_hid_new
{
    Q_OBJECT
public:
    explicit kv_hid_new_recv(QObject* parent = nullptr);
    ~kv_hid_new_recv() override;

signals:
    void HidDeviceDisconnected();
    void kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo chfi);

protected:
    void run() override;
};

// The receive thread object, created once by the main window (no parent) and
// kept for the whole process; null until then.
extern kv_hid_new_recv* hidReceiver;
// Creates it on the first call; returns it.
kv_hid_new_recv* ensureHidReceiver();
