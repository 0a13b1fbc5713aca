/*
 * Runs the normal button press handling, then ignores the event so the parent also gets the press.
 * Double clicks and moves are accepted and stop here.
 */
#include "gui/widgets/CustomPushButton.h"

#include <QMouseEvent>

CustomPushButton::CustomPushButton(QWidget* parent) : QPushButton(parent) {}

CustomPushButton::~CustomPushButton() = default;

void CustomPushButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    event->ignore();
}

void CustomPushButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CustomPushButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
