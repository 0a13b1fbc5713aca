#pragma once

#include <QPointer>
#include <QRadioButton>

class QAction;
class QMenu;

// The radio of one device configuration in the "User Config" list. Its number
// (100 + the device slot) is the last "_" part of its object name; its menu
// opens only while it is the checked radio.
class CustomRadioButtonDevice : public QRadioButton
{
    Q_OBJECT
public:
    // How a switch to this radio runs when its toggled signal reaches the
    // sidebar's one-step device switch; set by its creator.
    enum class Road
    {
        Listed,      // listed from the device's upload
        New,         // a configuration created in this run
        Copied,      // a local configuration copied into the device
        CopiedNamed, // the same, on a device with named configurations
        Factory,     // a factory preset
    };

    explicit CustomRadioButtonDevice(QWidget* parent = nullptr);
    ~CustomRadioButtonDevice() override;

    // The device slot of a radio (its number minus 100); -1 when it has none.
    static int slotOf(const QObject* radio);

    QMenu* menu = nullptr;
    QAction* renameAction = nullptr;
    QAction* deleteAction = nullptr;
    QString receivedText;

    Road road = Road::Listed;
    // Made while the device keeps named configurations: its text is "EQ<n>:<name>".
    bool named = false;
    // The name the radio was created with; announced by the roads New, Copied
    // and CopiedNamed whatever it is called later.
    QString creationName;

    // The radio whose context menu was opened last; reads as none once it is destroyed.
    static QPointer<CustomRadioButtonDevice> currentRightClickedRadioButton;

signals:
    void radio_remove(int index);
    void device_radio_rename(int index, QString configname);

public slots:
    // The rename dialog of a device configuration is opened from here.
    void renameActionTriggered();
    void deleteActionTriggered();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
