/*
 * Implements the scroll area by filtering its own context-menu events. Presses, double clicks and
 * moves are handled without calling QScrollArea's handlers.
 */
#include "gui/widgets/CustomScrollArea.h"

#include <QEvent>
#include <QMouseEvent>

CustomScrollArea::CustomScrollArea(QWidget* parent) : QScrollArea(parent)
{
    installEventFilter(this);
}

CustomScrollArea::~CustomScrollArea() = default;

bool CustomScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true drops the menu event before QScrollArea sees it.
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QScrollArea::eventFilter(watched, event);
}

void CustomScrollArea::mousePressEvent(QMouseEvent* event)
{
    // Only left presses are accepted explicitly; no press reaches QScrollArea.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void CustomScrollArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CustomScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
