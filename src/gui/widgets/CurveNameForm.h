#pragma once

class QDialog;
class QLineEdit;
class QPushButton;

// The look and texts both curve name dialogs share.
struct CurveNameForm
{
    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Builds the form into dialog, texts in the interface language of the moment.
    void setupUi(QDialog* dialog);
};
