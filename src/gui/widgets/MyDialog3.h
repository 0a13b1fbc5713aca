#pragma once

#include "gui/widgets/CurveNameForm.h"

#include <QDialog>
#include <QString>

// Asks for the name of an imported source (measured) curve.
class MyDialog3 : public QDialog
{
    Q_OBJECT
public:
    explicit MyDialog3(QWidget* parent = nullptr);

signals:
    void accepted3(const QString& text);

private slots:
    void acceptClicked3();
    void rejectClicked3();

private:
    CurveNameForm form;
    QLineEdit* lineEdit;
};
