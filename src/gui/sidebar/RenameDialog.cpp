/*
 * Builds the shared form, then wires OK to acceptClicked and Cancel to reject.
 */
#include "gui/sidebar/RenameDialog.h"

#include <QLineEdit>
#include <QPushButton>

RenameDialog::RenameDialog(QWidget* parent) : QDialog(parent)
{
    form.setupUi(this);
    lineEdit = form.lineEdit;
    connect(form.okButton, &QPushButton::clicked, this, &RenameDialog::acceptClicked);
    connect(form.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

RenameDialog::~RenameDialog() = default;

void RenameDialog::acceptClicked()
{
    emit accepted(lineEdit->text());
    // Emitted first, so receivers have the text before exec returns.
    done(QDialog::Accepted);
}
