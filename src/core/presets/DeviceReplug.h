#pragma once

#include <QObject>
#include <QString>

class QTimer;

// What happens to the values of a device configuration when its device goes
// and comes back: the values it played but did not store are kept (also
// across a quit); once the device's list is known they are written back into
// their slot, or, on another device or a slot that changed meanwhile, become
// a local configuration named after the slot. A write-back waits for the
// device's L/R mask, since the save's right half depends on the slot's mode;
// a device that never reports one gets both sides as they were kept.
// The sidebar and the window only show what this tells them. GUI thread only.
class DeviceReplug : public QObject
{
    Q_OBJECT
public:
    // How long a write-back waits for a mask report after the list came.
    static constexpr int MaskWaitMs = 500;

    // Reads values kept by an earlier run.
    explicit DeviceReplug(QObject* parent = nullptr);

    // The device went: before its list is cleared.
    void deviceGone();
    // The device's stored configurations are listed.
    void listKnown();
    // The device reported its L/R mask in this connection.
    void maskKnown();

signals:
    // The records of device slot `slot` hold the kept values and were saved to it.
    void slotWrittenBack(int slot);
    // Kept values became local configuration `row`; `slotName` is where they came from.
    void localConfigurationMade(int row, const QString& name, const QString& slotName);

private:
    void writeBack();
    void makeLocal();

    QTimer* m_maskWait;
};
