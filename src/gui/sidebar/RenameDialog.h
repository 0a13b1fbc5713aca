#pragma once

#include "gui/sidebar/RenameDialogForm.h"

#include <QDialog>
#include <QString>

class QLineEdit;

// What both rename dialogs do: the shared form, OK hands the field's text on,
// Cancel rejects.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RenameDialog(QWidget* parent = nullptr);
    ~RenameDialog() override;

    QLineEdit* lineEdit = nullptr;

signals:
    // OK: the field's text, which may be empty.
    void accepted(QString text);

public slots:
    virtual void acceptClicked();

private:
    RenameDialogForm form;
};
