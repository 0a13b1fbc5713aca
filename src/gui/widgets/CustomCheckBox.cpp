/*
 * Implements the check box by accepting each mouse move without passing it to QCheckBox.
 */
#include "gui/widgets/CustomCheckBox.h"

#include <QMouseEvent>

CustomCheckBox::CustomCheckBox(QWidget* parent) : QCheckBox(parent) {}

CustomCheckBox::~CustomCheckBox() = default;

void CustomCheckBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
