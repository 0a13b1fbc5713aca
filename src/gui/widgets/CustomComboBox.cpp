/*
 * Implements the combo box. It filters its own context-menu events, ignores the wheel so the
 * parent receives it, and toggles the popup itself on left presses and double clicks through
 * popupToggle.
 */
#include "gui/widgets/CustomComboBox.h"

#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>

CustomComboBox::CustomComboBox(QWidget* parent) : QComboBox(parent)
{
    installEventFilter(this);
}

CustomComboBox::~CustomComboBox() = default;

bool CustomComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the menu event before QComboBox sees it.
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QObject::eventFilter(watched, event);
}

void CustomComboBox::togglePopup(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // popupToggle starts true, so the first left press calls hidePopup and clears it; the next
    // left press calls showPopup. Other buttons leave the flag alone.
    const bool wasSet = popupToggle;
    popupToggle = !popupToggle;
    if (wasSet)
        hidePopup();
    else
        showPopup();
}

void CustomComboBox::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "CB_mousePress status:" << int(popupToggle);
    togglePopup(event);
    QComboBox::mousePressEvent(event);
}

void CustomComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    QComboBox::mouseReleaseEvent(event);
}

void CustomComboBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    qDebug() << "CustomComboBox::mouseDoubleClickEvent";
    togglePopup(event);
    // A double click counts as one more toggle, and QComboBox's press handler runs for it as well.
    QComboBox::mousePressEvent(event);
}

void CustomComboBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    // Moves without the left button go to QWidget, which skips QComboBox's own handler.
    QWidget::mouseMoveEvent(event);
}

void CustomComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
