#include "core/device/ConnectThread.h"

#include "core/device/DeviceEventSource.h"
#include "core/device/kv_hid_new.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"

#include <QElapsedTimer>

#include <algorithm>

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
    setRunning(false);
    wait();
}

void ConnectThread::setRunning(bool value)
{
    running = value;
    QMutexLocker lock(&wakeMutex);
    wakeCondition.wakeAll();
}

void ConnectThread::setEventSource(DeviceEventSource* source)
{
    if (eventSource)
        disconnect(eventSource, nullptr, this, nullptr);
    eventSource = source;
    const int timed = PollIntervalMs * ListEveryPolls;
    recheckMs = source ? source->recheckIntervalMs() : timed;
    if (!source)
        return;
    // Announced on the source's thread; waking the poller is all it takes.
    connect(source, &DeviceEventSource::changed, this, &ConnectThread::deviceListChanged,
            Qt::DirectConnection);
    connect(
        source, &QObject::destroyed, this,
        [this, timed] {
            recheckMs = timed;
            deviceListChanged();
        },
        Qt::DirectConnection);
    // A running poller takes up the new way of waiting at once.
    if (isRunning())
        deviceListChanged();
}

void ConnectThread::deviceListChanged()
{
    QMutexLocker lock(&wakeMutex);
    changePending = true;
    wakeCondition.wakeAll();
}

bool ConnectThread::waitForChange(int timeoutMs)
{
    QMutexLocker lock(&wakeMutex);
    if (!changePending && running)
        wakeCondition.wait(&wakeMutex, timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                     : QDeadlineTimer(timeoutMs));
    const bool announced = changePending;
    changePending = false;
    return announced;
}

void ConnectThread::run()
{
    QElapsedTimer clock;
    clock.start();
    bool listedBefore = false;
    qint64 lastOpenTry = 0;
    qint64 lastTextCheck = 0;
    bool firstPoll = true;
    bool announced = false;
    while (running) {
        const bool listed = deviceListed();
        const qint64 now = clock.elapsed();
        // A device that has just appeared is opened at once; one that stays
        // listed but would not open is tried again now and then.
        const bool tryOpen = listed && (!listedBefore || announced || now - lastOpenTry >= ReopenIntervalMs);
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
        const int recheck = recheckMs;
        // On the clock the text is looked at now and then (a change of
        // language); with announced changes at each look only.
        if (firstPoll || recheck == 0 || now - lastTextCheck >= TextCheckIntervalMs) {
            lastTextCheck = now;
            queueTextCheck(firstPoll);
            firstPoll = false;
        }
        if (listed)
            announced = waitForChange(recheck == 0 ? ReopenIntervalMs : std::min(recheck, ReopenIntervalMs));
        else
            announced = waitForChange(recheck == 0 ? -1 : recheck);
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
