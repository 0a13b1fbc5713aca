#pragma once

#include "gui/sidebar/RenameDialogForm.h"

#include <QDialog>
#include <QString>

// Asks for the new name of a device configuration.
class MyDialog2 : public QDialog
{
    Q_OBJECT
public:
    explicit MyDialog2(QWidget* parent = nullptr);
    ~MyDialog2() override;

    QLineEdit* lineEdit = nullptr;

signals:
    // OK: the field's text, which may be empty.
    void accepted(QString text);

public slots:
    void acceptClicked();

private:
    RenameDialogForm form;
};
