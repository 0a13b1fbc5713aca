/*
 * Builds the target-curve name dialog from CurveNameForm and turns its OK and Cancel buttons into
 * the one accepted(text) signal, sent just before the dialog closes.
 */
#include "gui/widgets/MyDialog.h"

#include <QLineEdit>
#include <QPushButton>

MyDialog::MyDialog(QWidget* parent) : QDialog(parent)
{
    form.setupUi(this);
    lineEdit = form.nameEdit;
    connect(form.okButton, &QPushButton::clicked, this, &MyDialog::acceptClicked);
    connect(form.cancelButton, &QPushButton::clicked, this, &MyDialog::rejectClicked);
}

void MyDialog::acceptClicked()
{
    const QString text = lineEdit->text();
    // A blank field still gives a name: OK with nothing typed emits "target"; anything typed is
    // passed on as typed.
    emit accepted(text.isEmpty() ? QStringLiteral("target") : text);
    accept();
}

void MyDialog::rejectClicked()
{
    // Cancel also emits accepted, with an empty string, so a listener has to test for empty before
    // using the text as a name.
    emit accepted(QString());
    reject();
}
