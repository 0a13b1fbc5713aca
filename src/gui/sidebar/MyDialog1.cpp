#include "gui/sidebar/MyDialog1.h"

#include <QLineEdit>
#include <QPushButton>

MyDialog1::MyDialog1(QWidget* parent) : QDialog(parent)
{
    form.setupUi(this);
    lineEdit = form.lineEdit;
    connect(form.okButton, &QPushButton::clicked, this, &MyDialog1::acceptClicked);
    connect(form.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MyDialog1::~MyDialog1() = default;

void MyDialog1::acceptClicked()
{
    emit accepted(lineEdit->text());
    done(QDialog::Accepted);
}
