#pragma once

#include <QLineEdit>

// Line edit without the standard context menu.
class CustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomLineEdit(QWidget* parent = nullptr);
    ~CustomLineEdit() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
