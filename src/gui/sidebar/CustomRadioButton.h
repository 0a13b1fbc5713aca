#pragma once

#include "gui/sidebar/SidebarRadio.h"

#include <QPointer>

class QAction;

// The radio of one local configuration in the preset sidebar. Its number (the
// local row) is the last "_" part of its object name.
class CustomRadioButton : public SidebarRadio
{
    Q_OBJECT
public:
    explicit CustomRadioButton(QWidget* parent = nullptr);
    ~CustomRadioButton() override;

    // The context menu's actions, made with it.
    QAction* importAction = nullptr;
    QAction* renameAction = nullptr;
    QAction* deleteAction = nullptr;

    // The radio whose context menu was opened last; reads as none once it is destroyed.
    static QPointer<CustomRadioButton> currentRightClickedRadioButton;

signals:
    void Input_Index(int index);
    void radio_remove(int index);

public slots:
    void importActionTriggered();
    // Asks for a new name and gives it to the local configuration whose menu
    // was opened: both files, both stores and the radio's text.
    void renameActionTriggered();
    void deleteActionTriggered();
    // The rename dialog, run modally; its name arrives in receivedText.
    void openDialog();

protected:
    void ensureMenu();
    void contextMenuEvent(QContextMenuEvent* event) override;
};
