/*
 * Gives each local-configuration radio a context menu whose actions work on the row of the radio
 * the menu was opened for. Storing to the device and deleting are reported by signals carrying
 * that number; renaming runs a modal dialog and then renameLocalConfiguration. The menu is built
 * on first use, and its texts are set from SystemSettings::Language each time it opens, so a
 * language change shows the next time. One static pointer, shared by every radio, names the radio
 * last right-clicked.
 */
#include "gui/sidebar/CustomRadioButton.h"

#include "core/presets/ConfigNameRules.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/shell/SystemSettings.h"
#include "gui/sidebar/MyDialog1.h"
#include "gui/widgets/ModalSeam.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDebug>
#include <QMenu>
#include <QMouseEvent>

QPointer<CustomRadioButton> CustomRadioButton::currentRightClickedRadioButton;

CustomRadioButton::CustomRadioButton(QWidget* parent) : SidebarRadio(parent) {}

void CustomRadioButton::ensureMenu()
{
    // Made when first opened: a sidebar may hold a hundred rows.
    if (menu)
        return;
    menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral(
        "QMenu {background-color: rgb(0, 0, 0);color: rgb(216,216,216);border: 1px solid rgb(56, 56, 56);"
        "border-radius: 3px; }QMenu::item {background-color: transparent;border-bottom: 1px solid rgb(56, "
        "56, "
        "56);width: 90px;height: 30px;padding: 4px 20px 4px 24px;margin:0px 0px; }QMenu::item:selected "
        "{background-color: rgb(56,56,56); }"));
    // These English texts are placeholders; contextMenuEvent overwrites all three before each
    // showing.
    importAction = new QAction(QStringLiteral("Store to device"), this);
    renameAction = new QAction(QStringLiteral("Rename"), this);
    deleteAction = new QAction(QStringLiteral("Delete"), this);
    menu->addAction(importAction);
    menu->addAction(renameAction);
    menu->addAction(deleteAction);
    connect(importAction, &QAction::triggered, this, &CustomRadioButton::importActionTriggered);
    connect(renameAction, &QAction::triggered, this, &CustomRadioButton::renameActionTriggered);
    connect(deleteAction, &QAction::triggered, this, &CustomRadioButton::deleteActionTriggered);
}

CustomRadioButton::~CustomRadioButton() = default;

void CustomRadioButton::importActionTriggered()
{
    if (currentRightClickedRadioButton)
        emit Input_Index(numberOf(currentRightClickedRadioButton));
}

void CustomRadioButton::renameActionTriggered()
{
    // The dialog's loop may outlive this radio (its row removed meanwhile).
    const QPointer<CustomRadioButton> self(this);
    openDialog();
    if (!self)
        return;
    const QString typed = receivedText;
    // Cleared at once, so a later cancelled dialog is not mistaken for this name.
    receivedText.clear();
    CustomRadioButton* target = currentRightClickedRadioButton;
    if (typed.isEmpty() || !target)
        return;
    // An empty result means the rename was not stored, and the label then stays as it was.
    const QString stored = renameLocalConfiguration(numberOf(target), typed);
    if (!stored.isEmpty())
        target->setText(ConfigNameRules::localLabel(stored));
}

void CustomRadioButton::openDialog()
{
    QPointer<MyDialog1> dialog = new MyDialog1(this);
    connect(dialog.data(), &MyDialog1::accepted, this, &CustomRadioButton::receiveDialogInput);
    ModalSeam::exec(dialog);
    // The QPointer is null if the dialog was destroyed during exec, and deleting null does
    // nothing.
    delete dialog.data();
}

void CustomRadioButton::deleteActionTriggered()
{
    if (currentRightClickedRadioButton)
        emit radio_remove(numberOf(currentRightClickedRadioButton));
}

void CustomRadioButton::contextMenuEvent(QContextMenuEvent* event)
{
    // Recorded before the menu opens, so whichever radio's action fires, the handlers act on this
    // one.
    currentRightClickedRadioButton = this;
    ensureMenu();
    const bool english = SystemSettings::Language == 1;
    importAction->setText(english ? QStringLiteral("Store to device") : QStringLiteral("导入下位机"));
    renameAction->setText(english ? QStringLiteral("Rename") : QStringLiteral("重命名"));
    deleteAction->setText(english ? QStringLiteral("Delete") : QStringLiteral("删除"));
    ModalSeam::execMenu(menu, event->globalPos());
}
