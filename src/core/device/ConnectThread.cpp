#include "core/device/ConnectThread.h"

#include "core/device/kv_hid_new.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"

ConnectThread* connectThread = nullptr;

ConnectThread* ensureConnectThread()
{
    if (!connectThread)
        connectThread = new ConnectThread();
    return connectThread;
}

ConnectThread::ConnectThread(QObject* parent) : QThread(parent) {}

ConnectThread::~ConnectThread()
{
    // A polling loop ends at its next check; never destroy a running QThread.
    running = false;
    wait();
}

void ConnectThread::setRunning(bool value)
{
    running = value;
}

void ConnectThread::run()
{
    while (running) {
        hid_device* device = hid_open(VendorId, ProductId, nullptr);
        if (device) {
            hid_device* stale = currentHidDevice.exchange(device);
            if (stale && stale != device)
                kv_hid_new::releaseDevice(stale);
            emit Connected_Success();
            return;
        }
        DeviceState::setLinkLost();
        // The text and the label belong to the GUI thread; one pending update
        // is enough however long the GUI thread is busy.
        if (!textUpdatePending.exchange(true)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    textUpdatePending = false;
                    showDisconnected();
                },
                Qt::QueuedConnection);
        }
        msleep(PollIntervalMs);
    }
}

void ConnectThread::showDisconnected()
{
    const QString text = DeviceState::disconnectedText(SystemSettings::Language);
    if (text.isNull())
        return;
    DeviceState::setConnectStatus(text);
    emit connectionTextChanged(DeviceState::labelText(text));
}
