/*
 * Device-configuration rename dialog that logs the typed name before RenameDialog's accept.
 */
#include "gui/sidebar/MyDialog2.h"

#include <QDebug>
#include <QLineEdit>

MyDialog2::MyDialog2(QWidget* parent) : RenameDialog(parent) {}

void MyDialog2::acceptClicked()
{
    qDebug() << "acceptClicked:acceptClicked:" << lineEdit->text();
    RenameDialog::acceptClicked();
}
