#include "gui/sidebar/MyDialog2.h"

#include <QDebug>
#include <QLineEdit>
#include <QPushButton>

MyDialog2::MyDialog2(QWidget* parent) : QDialog(parent)
{
    form.setupUi(this);
    lineEdit = form.lineEdit;
    connect(form.okButton, &QPushButton::clicked, this, &MyDialog2::acceptClicked);
    connect(form.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MyDialog2::~MyDialog2() = default;

void MyDialog2::acceptClicked()
{
    qDebug() << "acceptClicked:acceptClicked:" << lineEdit->text();
    emit accepted(lineEdit->text());
    done(QDialog::Accepted);
}
