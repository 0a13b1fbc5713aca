#include "core/device/ConnectThread.h"

#include "core/device/kv_hid_new.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"

#include <QElapsedTimer>

ConnectThread* connectThread = nullptr;

ConnectThread* ensureConnectThread()
{
    if (!connectThread)
        connectThread = new ConnectThread();
    return connectThread;
}

namespace {

// Whether the device is listed. Opening enumerates every HID device and opens
// one; asking for the ids alone is the cheap part of that.
bool deviceListed()
{
    hid_device_info* found = hid_enumerate(ConnectThread::VendorId, ConnectThread::ProductId);
    const bool listed = found != nullptr;
    hid_free_enumeration(found);
    return listed;
}

} // namespace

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
    QElapsedTimer clock;
    clock.start();
    bool listedBefore = false;
    qint64 lastOpenTry = 0;
    qint64 lastTextCheck = 0;
    bool firstPoll = true;
    while (running) {
        const bool listed = deviceListed();
        const qint64 now = clock.elapsed();
        // A device that has just appeared is opened at once; one that stays
        // listed but would not open is tried again now and then.
        const bool tryOpen = listed && (!listedBefore || now - lastOpenTry >= ReopenIntervalMs);
        listedBefore = listed;
        if (tryOpen) {
            lastOpenTry = now;
            hid_device* device = hid_open(VendorId, ProductId, nullptr);
            if (device) {
                hid_device* stale = currentHidDevice.exchange(device);
                if (stale && stale != device)
                    kv_hid_new::releaseDevice(stale);
                emit Connected_Success();
                return;
            }
        }
        DeviceState::setLinkLost();
        if (firstPoll || now - lastTextCheck >= TextCheckIntervalMs) {
            lastTextCheck = now;
            queueTextCheck(firstPoll);
            firstPoll = false;
        }
        msleep(PollIntervalMs * ListEveryPolls);
    }
}

void ConnectThread::queueTextCheck(bool newRun)
{
    if (newRun)
        newRunPending = true;
    // The text and the label belong to the GUI thread; one pending update is
    // enough however long the GUI thread is busy.
    if (textUpdatePending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            textUpdatePending = false;
            showDisconnected(newRunPending.exchange(false));
        },
        Qt::QueuedConnection);
}

void ConnectThread::showDisconnected(bool newRun)
{
    const QString text = DeviceState::disconnectedText(SystemSettings::Language);
    if (text.isNull())
        return;
    DeviceState::setConnectStatus(text);
    const QString label = DeviceState::labelText(text);
    // Others write the label between runs (the connected text); within a
    // run only a change of language changes it.
    if (!newRun && label == shownText)
        return;
    shownText = label;
    emit connectionTextChanged(label);
}
