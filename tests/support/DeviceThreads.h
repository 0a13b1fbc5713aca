#pragma once

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/kv_hid_new_recv.h"

#include <QtGlobal>

// Ends a test's device threads whatever its outcome: polling stops, the
// emulated device is unplugged (a blocked read returns at once) and each
// thread gets a few seconds to end. A thread that does not end aborts the
// test: a running QThread must not be destroyed, and waiting without a bound
// would hang the test until the runner's timeout. Call it from a scope guard
// or a cleanup function, so that a failed check never skips it.
inline void endDeviceThreads(ConnectThread* poller, kv_hid_new_recv* receiver)
{
    if (poller)
        poller->setRunning(false);
    kvemu::EmulatedDevice::instance().unplug();
    if (poller && !poller->wait(5000))
        qFatal("the polling thread did not end");
    if (receiver && !receiver->wait(5000))
        qFatal("the receive thread did not end");
}
