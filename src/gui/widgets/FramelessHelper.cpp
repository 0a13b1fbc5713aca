/*
 * Implements the helper as an event filter over a hash from each attached widget to the WidgetData
 * that does the moving, resizing and maximising. Every WidgetData holds a pointer to the helper's
 * flags, so setMovable and setResizable act on all attached widgets at once. The title height is a
 * static of WidgetData, shared by all helpers. The helper owns the WidgetData and deletes them in
 * its destructor.
 */
#include "gui/widgets/FramelessHelper.h"

#include <QEvent>
#include <QWidget>

FramelessHelper::FramelessHelper(QObject* parent) : QObject(parent) {}

FramelessHelper::~FramelessHelper()
{
    qDeleteAll(widgets);
}

void FramelessHelper::attachTo(QWidget* widget)
{
    // Null and already attached widgets are ignored, so a widget never gets two WidgetData or two
    // filters.
    if (!widget || widgets.contains(widget))
        return;
    auto* data = new WidgetData(&flags, widget);
    widgets.insert(widget, data);
    connect(data, &WidgetData::sigMax, this, &FramelessHelper::sigMax);
    widget->installEventFilter(this);
}

void FramelessHelper::setTitleHeight(int height)
{
    // Zero leaves the current height in place.
    if (height != 0)
        WidgetData::titleHeight = height;
}

void FramelessHelper::setMovable(bool movable)
{
    flags.movable = movable;
}

void FramelessHelper::setResizable(bool resizable)
{
    flags.resizable = resizable;
}

bool FramelessHelper::isMaximized(QWidget* widget) const
{
    const WidgetData* data = widgets.value(widget);
    return data && data->isMaximized();
}

void FramelessHelper::setMaximized(QWidget* widget, bool max)
{
    if (WidgetData* data = widgets.value(widget))
        data->setMaximized(max);
}

bool FramelessHelper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove:
        if (watched->isWidgetType()) {
            if (WidgetData* data = widgets.value(static_cast<QWidget*>(watched))) {
                data->handleEvent(event);
                // Returning true consumes these events, so an attached widget's own mouse, leave
                // and hover handlers never see them.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
