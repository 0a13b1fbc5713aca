#pragma once

#include <QCheckBox>

// Check box whose mouse moves stay with it: no pressed-state tracking, and the
// window does not move when a drag starts on it.
class CustomCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CustomCheckBox(QWidget* parent = nullptr);
    ~CustomCheckBox() override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
