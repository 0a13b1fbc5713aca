/*
 * Moves, resizes and maximises one frameless widget from its own mouse events. handleEvent records
 * a left press (title band, grabbed edges, offset), and onMouseMove then resizes by the grabbed
 * edges, moves by the title band or only updates the resize cursor. Maximising sets the geometry
 * to the screen's available area and keeps normalGeometry for restoring, reporting each change
 * through sigMax. classifyEdges is the one edge test used on press and on hover. The shared
 * FramelessFlags decide whether moving and resizing are allowed.
 */
#include "gui/widgets/WidgetData.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

// Defaults: a point from 5 px outside to 5 px inside an edge counts as on it, and the top 30 px
// are the title band.
int WidgetData::borderInner = 5;
int WidgetData::borderOuter = 5;
int WidgetData::titleHeight = 30;

// The widget must not be null; its geometry and window flags as they are now become the restore
// target and the flags put back on destruction.
WidgetData::WidgetData(FramelessFlags* flags, QWidget* w)
    : owner(flags), widget(w), cursorTimer(new QTimer(this)), normalGeometry(w->geometry()),
      savedWindowFlags(w->windowFlags())
{
    // Tracking delivers MouseMove with no button held, and WA_Hover delivers the HoverMove events
    // that drive the cursor shape.
    widget->setMouseTracking(true);
    widget->setAttribute(Qt::WA_Hover, true);
    // Single-shot, so one resetCursor runs after each start.
    cursorTimer->setSingleShot(true);
    connect(cursorTimer, &QTimer::timeout, this, &WidgetData::resetCursor);
}

WidgetData::~WidgetData()
{
    // widget is a QPointer: if the widget is already gone it reads null and there is nothing to
    // undo.
    if (!widget)
        return;
    widget->setMouseTracking(false);
    widget->setAttribute(Qt::WA_Hover, false);
    // Flags are written back only when they differ, since setWindowFlags hides the widget and
    // would need it shown again.
    if (widget->windowFlags() != savedWindowFlags)
        widget->setWindowFlags(savedWindowFlags);
}

void WidgetData::handleEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A press of another button ends any drag in progress.
        if (e->button() != Qt::LeftButton) {
            leftButtonPressed = false;
            break;
        }
        leftButtonPressed = true;
        // The title band test uses the widget-local y; the edge test uses the global point against
        // the frame.
        titleBarPressed = e->pos().y() < titleHeight;
        pressGlobalPos = e->globalPos();
        classifyEdges(pressedEdges, pressGlobalPos, widget->frameGeometry());
        // For example a press at global (500, 320) on a frame at (400, 300) gives (100, 20), and
        // moves put the frame's corner at the cursor minus (100, 20).
        grabOffset = pressGlobalPos - widget->frameGeometry().topLeft();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        leftButtonPressed = false;
        pressedEdges = EdgeHit();
        titleBarPressed = false;
        // Set by a title drag to the top of the screen: the release toggles maximise and drops any
        // resize cursor.
        if (toggleOnRelease) {
            setMaximized(!maximized);
            toggleOnRelease = false;
            widget->unsetCursor();
            cursorChanged = false;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A left double-click in the title band toggles maximise.
        if (e->button() == Qt::LeftButton && e->pos().y() < titleHeight)
            setMaximized(!maximized);
        break;
    }
    case QEvent::MouseMove:
        onMouseMove(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Leave:
        // While a drag is held the resize cursor stays even with the pointer outside the widget.
        if (!leftButtonPressed)
            widget->unsetCursor();
        break;
    case QEvent::HoverMove:
        // Hover positions are widget-local, so they are mapped to global before comparing with
        // frameGeometry.
        if (!maximized && owner->resizable)
            updateCursorShape(widget->mapToGlobal(static_cast<QHoverEvent*>(event)->pos()));
        break;
    default:
        break;
    }
}

void WidgetData::onMouseMove(QMouseEvent* event)
{
    const QPoint global = event->globalPos();
    if (maximized) {
        // Only a clear pull downwards with the button held restores; a plain
        // hover over the maximised window never does.
        if (!leftButtonPressed || global.y() - pressGlobalPos.y() <= 15)
            return;
        // After restoring, the drag carries on as a title move: edges cleared so no resize starts,
        // the shared movable flag is set for every widget on this owner, and grabOffset is taken
        // against the restored frame. With a press at y 10, y 26 restores and y 25 does not.
        setMaximized(false);
        leftButtonPressed = true;
        owner->movable = true;
        pressedEdges.anyEdge = false;
        titleBarPressed = true;
        grabOffset = pressGlobalPos - widget->frameGeometry().topLeft();
    }
    if (leftButtonPressed) {
        // A grabbed edge takes priority over the title band, so a press in the top-left corner
        // resizes.
        if (owner->resizable && pressedEdges.anyEdge) {
            resizeTo(global);
            return;
        }
        if (owner->movable && titleBarPressed) {
            // With the pointer off every screen the move is skipped.
            QScreen* screen = QGuiApplication::screenAt(global);
            if (!screen)
                return;
            // Within 5 px of the screen's top the window stays put and maximise is armed for the
            // release.
            if (global.y() <= screen->geometry().top() + 5) {
                toggleOnRelease = true;
                return;
            }
            toggleOnRelease = false;
            widget->move(global - grabOffset);
            widget->unsetCursor();
            cursorChanged = false;
        }
        return;
    }
    // With no button held only the cursor shape is updated.
    if (owner->resizable)
        updateCursorShape(global);
}

// Moves the grabbed edge or corner to the pointer; corners are tested first because a corner press
// also sets its two edges.
void WidgetData::resizeTo(const QPoint& global)
{
    const QRect frame = widget->frameGeometry();
    const int left = frame.left();
    const int top = frame.top();
    const int right = frame.right();
    const int bottom = frame.bottom();
    int newLeft = left;
    int newTop = top;
    int newRight = right;
    int newBottom = bottom;
    const EdgeHit& e = pressedEdges;
    if (e.topLeft) {
        newLeft = global.x();
        newTop = global.y();
    } else if (e.bottomLeft) {
        newLeft = global.x();
        newBottom = global.y();
    } else if (e.topRight) {
        newRight = global.x();
        newTop = global.y();
    } else if (e.bottomRight) {
        newRight = global.x();
        newBottom = global.y();
    } else if (e.left) {
        newLeft = global.x();
    } else if (e.right) {
        newRight = global.x();
    } else if (e.top) {
        newTop = global.y();
    } else if (e.bottom) {
        newBottom = global.y();
    }
    QRect r(QPoint(newLeft, newTop), QPoint(newRight, newBottom));
    // Dragging an edge past the opposite one gives an invalid rectangle, and the step is skipped.
    if (!r.isValid())
        return;
    // Below the minimum the moved side goes back: left 100, right 400, minimum 200 and left
    // dragged to 300 gives width 101, so left returns to 100.
    if (r.width() < widget->minimumWidth()) {
        if (r.left() == left)
            r.setRight(right);
        else
            r.setLeft(left);
    }
    if (r.height() < widget->minimumHeight()) {
        if (r.top() == top)
            r.setBottom(bottom);
        else
            r.setTop(top);
    }
    widget->setGeometry(r);
}

// Nothing happens when the state is unchanged; the window state itself is not touched, only
// geometry.
void WidgetData::setMaximized(bool max)
{
    if (max == maximized)
        return;
    QRect target;
    if (max) {
        normalGeometry = widget->geometry();
        // The screen under the cursor is used, then the primary one; with neither, the call
        // returns without changing anything.
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        target = screen->availableGeometry();
    } else {
        target = normalGeometry;
        QScreen* primary = QGuiApplication::primaryScreen();
        // A saved rectangle at (0, 0) is centred on the virtual desktop: 800x600 on 1920x1080 goes
        // to (560, 240), and that becomes the new normal geometry.
        if (target.left() == 0 && target.top() == 0 && primary) {
            const QRect desktop = primary->virtualGeometry();
            target.moveTo((desktop.width() - target.width()) / 2, (desktop.height() - target.height()) / 2);
            normalGeometry = target;
        }
    }
    widget->setGeometry(target);
    maximized = max;
    emit sigMax(max);
}

void WidgetData::updateCursorShape(const QPoint& global)
{
    // With the window system maximised or full screen, only a changed cursor is put back.
    if (widget->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)) {
        if (cursorChanged)
            widget->unsetCursor();
        return;
    }
    classifyEdges(hoverEdges, global, widget->frameGeometry());
    const EdgeHit& e = hoverEdges;
    Qt::CursorShape shape;
    // Corners are checked first, because a corner point is also on both of its edges.
    if (e.topLeft || e.bottomRight)
        shape = Qt::SizeFDiagCursor;
    else if (e.topRight || e.bottomLeft)
        shape = Qt::SizeBDiagCursor;
    else if (e.left || e.right)
        shape = Qt::SizeHorCursor;
    else if (e.top || e.bottom)
        shape = Qt::SizeVerCursor;
    else {
        // Keep the resize cursor a moment after leaving the edge.
        if (cursorChanged && !cursorTimer->isActive())
            cursorTimer->start(200);
        // Off every edge the cursor is left as it is; a running timer is not restarted.
        return;
    }
    widget->setCursor(shape);
    cursorChanged = true;
}

void WidgetData::resetCursor()
{
    widget->unsetCursor();
    cursorChanged = false;
}

// Each edge band runs from borderOuter outside to borderInner inside: for x 100 and width 400,
// left covers 95 to 105 and right 495 to 505, measured from x plus width.
void WidgetData::classifyEdges(EdgeHit& hit, const QPoint& p, const QRect& frame)
{
    const int x = frame.x();
    const int y = frame.y();
    const int w = frame.width();
    const int h = frame.height();
    hit.left = x - borderOuter <= p.x() && p.x() <= x + borderInner;
    hit.right = x + w - borderInner <= p.x() && p.x() <= x + w + borderOuter;
    hit.top = y - borderOuter <= p.y() && p.y() <= y + borderInner;
    hit.bottom = y + h - borderInner <= p.y() && p.y() <= y + h + borderOuter;
    hit.topLeft = hit.left && hit.top;
    hit.bottomLeft = hit.left && hit.bottom;
    hit.topRight = hit.right && hit.top;
    hit.bottomRight = hit.right && hit.bottom;
    hit.anyEdge = hit.left || hit.right || hit.top || hit.bottom;
}
