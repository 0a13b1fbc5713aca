#pragma once

#include "gui/widgets/WidgetData.h"

#include <QHash>
#include <QObject>

class QWidget;

// Moves, resizes and maximises frameless top-level widgets from their own
// mouse events: a drag in the title band moves, a drag on an edge resizes, a
// double click in the title band maximises to the screen's available area.
class FramelessHelper : public QObject
{
    Q_OBJECT
public:
    explicit FramelessHelper(QObject* parent = nullptr);
    ~FramelessHelper() override;

    void attachTo(QWidget* widget);
    void setTitleHeight(int height);
    void setMovable(bool movable);
    void setResizable(bool resizable);
    bool isMaximized(QWidget* widget) const;
    void setMaximized(QWidget* widget, bool max);

signals:
    void sigMax(bool bMax);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QWidget*, WidgetData*> widgets;
    FramelessFlags flags;
};
