#pragma once

#include "core/device/FormatCheck.h"
#include "core/device/ReportDispatcher.h"
#include "core/device/StatusLabelModel.h"
#include "core/device/kv_hid_new.h"

#include <QObject>

class ConnectThread;
class kv_hid_new_recv;

// Number of connections in this process while the language was 0 or 1.
extern int connectCount;

// The conversation with the device over one connection after another: what
// happens when the polling thread has opened it, when the receive thread has
// lost it, and where each received frame goes. The main window owns one and
// forwards its slots of the same names to it.
class DeviceConversation : public QObject
{
    Q_OBJECT
public:
    explicit DeviceConversation(QObject* parent = nullptr);

    // The two thread objects this conversation stops and starts. With
    // connectSignals their signals are connected to this conversation's slots
    // (queued, as they are emitted on their own threads); without, the owner
    // connects them to its own forwards.
    void attachThreads(ConnectThread* poller, kv_hid_new_recv* receiver, bool connectSignals = true);

    // Ends the conversation for good (the owner is going away, the program
    // quits): polling stops, the receive run ends and the open handle is
    // closed, so no thread reads the device or reports anything afterwards.
    void shutDown();

    StatusLabelModel* labels() const { return m_labels; }
    ReportDispatcher* dispatcher() const { return m_dispatcher; }
    FormatCheck* formatCheck() const { return m_formatCheck; }

public slots:
    void deal_HidDeviceConnected();
    void deal_HidDeviceDisconnected();
    void deal_kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo chfi);

signals:
    void device_config_clear();

private:
    void showChannelWidgetsAtReconnect(int state);

    StatusLabelModel* m_labels;
    ReportDispatcher* m_dispatcher;
    FormatCheck* m_formatCheck;
    ConnectThread* m_poller = nullptr;
    kv_hid_new_recv* m_receiver = nullptr;
};
