/*
 * Gives each device-configuration radio a context menu for renaming and, when deletable holds,
 * deleting. Renaming runs a modal MyDialog2, lets DeviceConfigList::renameSlot store the name,
 * redraws the radio's text and tells the device through device_radio_rename. Deleting lowers the
 * device configuration counts and asks for removal through radio_remove. Both act on the static
 * currentRightClickedRadioButton, which is set when a menu is requested, and turn its object name
 * into a device slot with slotOf.
 */
#include "gui/sidebar/CustomRadioButtonDevice.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigList.h"
#include "core/shell/SystemSettings.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/MyDialog2.h"
#include "gui/widgets/ModalSeam.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDebug>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>

QPointer<CustomRadioButtonDevice> CustomRadioButtonDevice::currentRightClickedRadioButton;

CustomRadioButtonDevice::CustomRadioButtonDevice(QWidget* parent) : SidebarRadio(parent)
{
    // The size is fixed at 16 pixels; setLabel measures text with this font.
    QFont pixelFont = font();
    pixelFont.setPixelSize(16);
    setFont(pixelFont);

    // The three-slot models keep their slots: they can be renamed, not deleted.
    deletable = !modelIsLunet && !modelIsPavis;
}

void CustomRadioButtonDevice::ensureMenu()
{
    // Made when first opened.
    if (menu)
        return;
    menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral(
        "QMenu {background-color: rgb(0, 0, 0);color: rgb(216,216,216);border: 1px solid rgb(56, 56, 56);"
        "border-radius: 3px; }QMenu::item {background-color: transparent;border-bottom: 1px solid rgb(56, "
        "56, 56);width: 50px;height: 30px;padding: 4px 24px 4px 24px;margin:0px 0px; }QMenu::item:selected "
        "{background-color: rgb(56,56,56); }"));
    renameAction = new QAction(QStringLiteral("Rename"), this);
    deleteAction = new QAction(QStringLiteral("Delete"), this);
    menu->addAction(renameAction);
    // Decided once, when the menu is first opened; deleteAction is still created and connected
    // when it is left out.
    if (deletable)
        menu->addAction(deleteAction);
    connect(renameAction, &QAction::triggered, this, &CustomRadioButtonDevice::renameActionTriggered);
    connect(deleteAction, &QAction::triggered, this, &CustomRadioButtonDevice::deleteActionTriggered);
}

CustomRadioButtonDevice::~CustomRadioButtonDevice() = default;

int CustomRadioButtonDevice::slotOf(const QObject* radio)
{
    const int number = CustomRadioButton::numberOf(radio);
    // With the base of 100, the object-name suffix 103 gives slot 3, while a suffix of 7, or no
    // number at all, gives -1.
    return number >= DeviceSelectionBase ? number - DeviceSelectionBase : -1;
}

void CustomRadioButtonDevice::setLabel(const QString& label, bool fit)
{
    QString text = label;
    if (fit) {
        // Applies any style-sheet font first, so the width is measured with the font that will
        // draw the text.
        ensurePolished();
        const QFontMetrics metrics(font());
        const int width = metrics.horizontalAdvance(label);
        qDebug() << "zifuchangdu1:" << width;
        if (width > DeviceConfigList::LabelWidth)
            text = metrics.elidedText(label, Qt::ElideRight, DeviceConfigList::LabelWidth);
        qDebug() << "zifuchangdu2:" << metrics.horizontalAdvance(text);
    }
    // Doubled after eliding, so the width was measured on the visible text; "a&b" then shows as
    // typed instead of underlining b.
    setText(ConfigNameRules::doubled(text));
}

void CustomRadioButtonDevice::renameActionTriggered()
{
    // The dialog's loop may outlive this radio (the device pulled out meanwhile).
    const QPointer<CustomRadioButtonDevice> self(this);
    openDialog();
    if (!self)
        return;
    const QString typed = receivedText;
    CustomRadioButtonDevice* target = currentRightClickedRadioButton;
    const int slot = slotOf(target);
    // An empty field, a cancelled dialog or a missing target gives an empty name, which skips the
    // update; otherwise renameSlot's result is what gets shown and sent.
    const QString name = typed.isEmpty() || !target ? QString() : DeviceConfigList::renameSlot(slot, typed);
    if (!name.isEmpty()) {
        qDebug() << "****************************************************************rename config:" << slot;
        // The name as typed is kept and sent; only the label doubles an "&".
        if (target->named) {
            target->setLabel(DeviceConfigList::namedLabel(slot, name), true);
            target->setToolTip(name);
        } else {
            target->setLabel(name, false);
        }
        // Emitted from the target, so receivers connected to that radio get the new name.
        emit target->device_radio_rename(slot, name);
    }
    // Checked again because receivers of the signal above may have removed this radio.
    if (self) {
        qDebug() << "after:" << font().pixelSize();
        receivedText.clear();
    }
}

void CustomRadioButtonDevice::openDialog()
{
    QPointer<MyDialog2> dialog = new MyDialog2(this);
    connect(dialog.data(), &MyDialog2::accepted, this, &CustomRadioButtonDevice::receiveDialogInput);
    ModalSeam::exec(dialog);
    delete dialog.data();
}

void CustomRadioButtonDevice::deleteActionTriggered()
{
    if (!currentRightClickedRadioButton)
        return;
    const int slot = slotOf(currentRightClickedRadioButton);
    // Both counts drop before radio_remove is emitted, so its receivers already see the lowered
    // values.
    setDeviceConfigCounts(device_config_count - 1, device_config_count_R - 1);
    qDebug() << "****************************************************************delete config:" << slot;
    emit radio_remove(slot);
}

void CustomRadioButtonDevice::contextMenuEvent(QContextMenuEvent* event)
{
    // Recorded even when the radio is unchecked and no menu appears.
    currentRightClickedRadioButton = this;
    ensureMenu();
    const bool english = SystemSettings::Language == 1;
    renameAction->setText(english ? QStringLiteral("Rename") : QStringLiteral("重命名"));
    deleteAction->setText(english ? QStringLiteral("Delete") : QStringLiteral("删除"));
    // Only the configuration being edited has a menu.
    if (isChecked())
        ModalSeam::execMenu(menu, event->globalPos());
}
