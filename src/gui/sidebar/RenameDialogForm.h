#pragma once

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The form both rename dialogs share: a label, the name field (15 characters,
// the name editors' validator, empty at the start), OK and Cancel; texts in
// the interface language of the moment.
struct RenameDialogForm
{
    QLabel* label = nullptr;
    QLineEdit* lineEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog);
};
