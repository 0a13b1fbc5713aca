#include "gui/sidebar/CustomRadioButtonDevice.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/widgets/ModalSeam.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDebug>
#include <QMenu>
#include <QMouseEvent>

QPointer<CustomRadioButtonDevice> CustomRadioButtonDevice::currentRightClickedRadioButton;

CustomRadioButtonDevice::CustomRadioButtonDevice(QWidget* parent) : QRadioButton(parent)
{
    QFont pixelFont = font();
    pixelFont.setPixelSize(16);
    setFont(pixelFont);

    menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral(
        "QMenu {background-color: rgb(0, 0, 0);color: rgb(216,216,216);border: 1px solid rgb(56, 56, 56);"
        "border-radius: 3px; }QMenu::item {background-color: transparent;border-bottom: 1px solid rgb(56, "
        "56, 56);width: 50px;height: 30px;padding: 4px 24px 4px 24px;margin:0px 0px; }QMenu::item:selected "
        "{background-color: rgb(56,56,56); }"));
    renameAction = new QAction(QStringLiteral("Rename"), this);
    deleteAction = new QAction(QStringLiteral("Delete"), this);
    menu->addAction(renameAction);
    // The three-slot models keep their slots: they can be renamed, not deleted.
    if (!modelIsLunet && !modelIsPavis)
        menu->addAction(deleteAction);
    connect(renameAction, &QAction::triggered, this, &CustomRadioButtonDevice::renameActionTriggered);
    connect(deleteAction, &QAction::triggered, this, &CustomRadioButtonDevice::deleteActionTriggered);
}

CustomRadioButtonDevice::~CustomRadioButtonDevice() = default;

int CustomRadioButtonDevice::slotOf(const QObject* radio)
{
    const int number = CustomRadioButton::numberOf(radio);
    return number >= DeviceSelectionBase ? number - DeviceSelectionBase : -1;
}

void CustomRadioButtonDevice::renameActionTriggered()
{
    // The rename dialog is not built yet: the entry is there, the rename is not.
    qDebug() << "rename of device configuration" << slotOf(currentRightClickedRadioButton)
             << "is not available yet";
}

void CustomRadioButtonDevice::deleteActionTriggered()
{
    if (!currentRightClickedRadioButton)
        return;
    const int slot = slotOf(currentRightClickedRadioButton);
    setDeviceConfigCounts(device_config_count - 1, device_config_count_R - 1);
    qDebug() << "****************************************************************delete config:" << slot;
    emit radio_remove(slot);
}

void CustomRadioButtonDevice::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CustomRadioButtonDevice::contextMenuEvent(QContextMenuEvent* event)
{
    currentRightClickedRadioButton = this;
    const bool english = SystemSettings::Language == 1;
    renameAction->setText(english ? QStringLiteral("Rename") : QStringLiteral("重命名"));
    deleteAction->setText(english ? QStringLiteral("Delete") : QStringLiteral("删除"));
    // Only the configuration being edited has a menu.
    if (isChecked())
        ModalSeam::execMenu(menu, event->globalPos());
}
