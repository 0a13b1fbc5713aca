#pragma once

#include "gui/widgets/CurveNameForm.h"

#include <QDialog>
#include <QString>

// Asks for the name of an imported target curve.
class MyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MyDialog(QWidget* parent = nullptr);

signals:
    void accepted(const QString& text);

private slots:
    void acceptClicked();
    void rejectClicked();

private:
    CurveNameForm form;
    QLineEdit* lineEdit;
};
