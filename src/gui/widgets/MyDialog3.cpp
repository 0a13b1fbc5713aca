/*
 * Builds the source-curve name dialog from CurveNameForm; OK emits accepted3 with the typed text,
 * or "source" if blank, and Cancel emits accepted3 with an empty string.
 */
#include "gui/widgets/MyDialog3.h"

#include <QDebug>
#include <QLineEdit>
#include <QPushButton>

MyDialog3::MyDialog3(QWidget* parent) : QDialog(parent)
{
    form.setupUi(this);
    lineEdit = form.nameEdit;
    connect(form.okButton, &QPushButton::clicked, this, &MyDialog3::acceptClicked3);
    connect(form.cancelButton, &QPushButton::clicked, this, &MyDialog3::rejectClicked3);
}

void MyDialog3::acceptClicked3()
{
    // Each button handler writes a debug line first.
    qDebug() << "rejectClisdfdsfsdfsdfd";
    const QString text = lineEdit->text();
    // The signal is emitted before accept(), so directly connected slots run while the dialog is
    // still open.
    emit accepted3(text.isEmpty() ? QStringLiteral("source") : text);
    accept();
}

void MyDialog3::rejectClicked3()
{
    qDebug() << "rejectClicked3rejectClicked3";
    emit accepted3(QString());
    reject();
}
