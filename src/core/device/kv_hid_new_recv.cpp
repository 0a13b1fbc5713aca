/*
 * Runs the receive loop for one connection and keeps the one receiver object for the process.
 * run() reads the handle that currentHidDevice holds when the run starts, in slices of
 * ReadSliceMs. It ends in one of two ways: on stop(), where it releases the handle without a
 * signal, or on a failed read, where it releases the handle and emits HidDeviceDisconnected.
 */
#include "core/device/kv_hid_new_recv.h"

#include <QDebug>

#include <climits>

kv_hid_new_recv* hidReceiver = nullptr;

kv_hid_new_recv* ensureHidReceiver()
{
    if (!hidReceiver)
        hidReceiver = new kv_hid_new_recv();
    return hidReceiver;
}

kv_hid_new_recv::kv_hid_new_recv(QObject* parent) : QThread(parent)
{
    registerFrameType();
}

kv_hid_new_recv::~kv_hid_new_recv()
{
    // Waits without a time limit, so the object is never destroyed while its loop is still
    // running.
    stop(ULONG_MAX);
}

bool kv_hid_new_recv::stop(unsigned long timeoutMs)
{
    stopRequested = true;
    if (!wait(timeoutMs))
        return false;
    // The next run (a new connection) reads again.
    stopRequested = false;
    return true;
}

void kv_hid_new_recv::run()
{
    qDebug().noquote() << " 线程运行 开始运行 ";
    hid_device* device = currentHidDevice.load();
    HidReport report{};
    for (;;) {
        if (stopRequested) {
            // Nobody reads this handle any more; nothing was lost.
            kv_hid_new::releaseDevice(device);
            return;
        }
        // A null handle counts as a failed read, so a run that starts with no open device reports
        // a disconnection at once.
        const int n = device ? hid_read_timeout(device, report.data(), report.size(), ReadSliceMs) : -1;
        if (n == 0)
            continue; // nothing within the slice
        if (n < 0) {
            qDebug().noquote() << "[Waring] 读取不到数据卡死 ";
            qDebug().noquote() << "ertrtrtr";
            kv_hid_new::releaseDevice(device);
            emit HidDeviceDisconnected();
            return;
        }
        if (n == int(report.size())) {
            CustomHidFrameInfo frame;
            if (decodeReport(report.data(), &frame))
                emit kv_hid_new_recv_update(frame);
            continue;
        }
        qDebug() << "QThread::currentThreadId()" << QThread::currentThreadId();
    }
}
