#pragma once

#include <QPushButton>

// Push button that shares its press with the parent but keeps double clicks
// and drags to itself, so the title bar neither maximises nor moves from it.
class CustomPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton(QWidget* parent = nullptr);
    ~CustomPushButton() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
