#pragma once

#include "gui/sidebar/RenameDialogForm.h"

#include <QDialog>
#include <QString>

// Asks for the new name of a local configuration.
class MyDialog1 : public QDialog
{
    Q_OBJECT
public:
    explicit MyDialog1(QWidget* parent = nullptr);
    ~MyDialog1() override;

    QLineEdit* lineEdit = nullptr;

signals:
    // OK: the field's text, which may be empty.
    void accepted(QString text);

public slots:
    void acceptClicked();

private:
    RenameDialogForm form;
};
