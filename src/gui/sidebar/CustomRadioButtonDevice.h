#pragma once

#include "gui/sidebar/SidebarRadio.h"

#include <QPointer>

class QAction;

// The radio of one device configuration in the "User Config" list. Its number
// (100 + the device slot) is the last "_" part of its object name; its menu
// opens only while it is the checked radio.
class CustomRadioButtonDevice : public SidebarRadio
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

    // The context menu's actions, made with it.
    QAction* renameAction = nullptr;
    QAction* deleteAction = nullptr;

    Road road = Road::Listed;
    // Made while the device keeps named configurations: its text is "EQ<n>:<name>".
    bool named = false;
    // The name the radio was created with; announced by the roads New, Copied
    // and CopiedNamed whatever it is called later.
    QString creationName;
    // Whether its menu offers "Delete" (fixed by the model at creation).
    bool deletable = true;

    // The radio whose context menu was opened last; reads as none once it is destroyed.
    static QPointer<CustomRadioButtonDevice> currentRightClickedRadioButton;

    // Shows `label`, elided at the right to the list's width when `fit`,
    // every "&" doubled so that it shows.
    void setLabel(const QString& label, bool fit);

signals:
    void radio_remove(int index);
    void device_radio_rename(int index, QString configname);

public slots:
    // Asks for a new name and gives it to the device configuration whose menu
    // was opened: the stores and the radio's text and tool tip at once, the
    // device through device_radio_rename.
    void renameActionTriggered();
    void deleteActionTriggered();
    // The rename dialog, run modally; its name arrives in receivedText.
    void openDialog();

protected:
    void ensureMenu();
    void contextMenuEvent(QContextMenuEvent* event) override;
};
