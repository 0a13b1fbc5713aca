#include "core/device/kv_hid_new_recv.h"

#include <QDebug>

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
    // A run ends only when its read fails (the device is gone).
    wait();
}

void kv_hid_new_recv::run()
{
    qDebug().noquote() << " 线程运行 开始运行 ";
    hid_device* device = currentHidDevice.load();
    HidReport report{};
    for (;;) {
        const int n = device ? hid_read(device, report.data(), report.size()) : -1;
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
