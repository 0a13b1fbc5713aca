#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QEvent;
class QMouseEvent;
class QTimer;
class QWidget;

// Which frame edges a point lies on.
struct EdgeHit
{
    bool anyEdge = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool topLeft = false;
    bool bottomLeft = false;
    bool topRight = false;
    bool bottomRight = false;
};

// Flags of a FramelessHelper that every widget attached to it shares.
struct FramelessFlags
{
    bool movable = true;
    bool resizable = true;
};

// Mouse state of one widget attached to a FramelessHelper: moves, resizes and
// maximises it on its own, keeping the window state normal.
class WidgetData : public QObject
{
    Q_OBJECT
public:
    WidgetData(FramelessFlags* owner, QWidget* widget);
    ~WidgetData() override;

    void handleEvent(QEvent* event);
    void setMaximized(bool max);
    bool isMaximized() const { return maximized; }

    static void classifyEdges(EdgeHit& hit, const QPoint& point, const QRect& frame);

    // Shared by every attached widget: how far inside and outside the frame
    // edge a point is still on it, and how high the title band is.
    static int borderInner;
    static int borderOuter;
    static int titleHeight;

signals:
    void sigMax(bool bMax);

private:
    void onMouseMove(QMouseEvent* event);
    void resizeTo(const QPoint& global);
    void updateCursorShape(const QPoint& global);
    void resetCursor();

    FramelessFlags* owner;
    QPointer<QWidget> widget;
    QPoint grabOffset;
    EdgeHit pressedEdges;
    EdgeHit hoverEdges;
    bool leftButtonPressed = false;
    QPoint pressGlobalPos;
    QTimer* cursorTimer;
    bool cursorChanged = false;
    bool titleBarPressed = false;
    bool toggleOnRelease = false;
    bool maximized = false;
    QRect normalGeometry;
    Qt::WindowFlags savedWindowFlags;
};
