#pragma once

// Helpers for driving widgets through the window system on the offscreen
// platform (spontaneous events, as a real mouse produces them).

#include <QCoreApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace shelltest {

// Turns the wheel over pos (widget coordinates; the centre by default) by
// delta eighths of a degree.
inline void wheel(QWidget* widget, int delta, QPoint pos = QPoint())
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWindow* window = widget->window()->windowHandle();
    const QPoint global = widget->mapToGlobal(pos);
    QWindowSystemInterface::handleWheelEvent(window, window->mapFromGlobal(global), global, QPoint(),
                                             QPoint(0, delta));
    QCoreApplication::processEvents();
}

} // namespace shelltest
