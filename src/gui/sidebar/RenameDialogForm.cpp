/*
 * Lays out the rename dialog in a two-column grid: the prompt and the name field span both
 * columns, and OK and Cancel share the last row. ConfigNameRules limits the field's length and
 * characters, and the texts follow SystemSettings::Language as it stands when setupUi runs.
 */
#include "gui/sidebar/RenameDialogForm.h"

#include "core/presets/ConfigNameRules.h"
#include "core/shell/SystemSettings.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>

namespace {

const char* const kButtonSheet =
    "QPushButton{ background-color: rgb(80, 80, 80);color: rgb(161,161,161);border:none;border-radius: 3px; "
    "font-size: 14px;}  QPushButton:hover{border: 2px solid gray; border-radius: 5px;}";

} // namespace

void RenameDialogForm::setupUi(QDialog* dialog)
{
    // Removes only the context-help button from the title bar and keeps the other flags.
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setStyleSheet(QStringLiteral("QDialog {color: rgb(216, 216, 216);background-color: rgb(56, 56, "
                                         "56);border: 1px solid rgb(56, 56, 56);}"));
    // Fixed at 180 by 100, so the layout cannot enlarge the dialog.
    dialog->setFixedSize(180, 100);
    dialog->setWindowTitle(QStringLiteral("Kovalin"));

    auto* grid = new QGridLayout(dialog);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 4, 8, 2);

    label = new QLabel(dialog);
    label->setFixedHeight(20);
    label->setStyleSheet(QStringLiteral("background-color: rgb(56, 56, 56); color: rgb(216, 216, 216); "
                                        "font-size: 14px; color: rgb(216, 216, 216);"));
    grid->addWidget(label, 0, 0, 1, 2);

    lineEdit = new QLineEdit(dialog);
    lineEdit->setFixedHeight(25);
    lineEdit->setStyleSheet(QStringLiteral("QLineEdit {border: 1px solid rgb(216, 216, 216);color: rgb(216, "
                                           "216, 216);background-color: rgb(56, 56, 56); }"));
    lineEdit->setMaxLength(ConfigNameRules::MaxTypedLength);
    // The validator is parented to the field, so it is deleted with it.
    lineEdit->setValidator(new QRegExpValidator(
        QRegExp(ConfigNameRules::typedNamePattern(), Qt::CaseSensitive, QRegExp::RegExp), lineEdit));
    grid->addWidget(lineEdit, 1, 0, 1, 2);

    okButton = new QPushButton(dialog);
    cancelButton = new QPushButton(dialog);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setFixedHeight(25);
        // Both buttons share one sheet, with gray text and a border that appears only on hover.
        button->setStyleSheet(QString::fromLatin1(kButtonSheet));
    }
    grid->addWidget(okButton, 2, 0);
    grid->addWidget(cancelButton, 2, 1);

    // 1 gives English; 0 and any other value give Chinese, and the two differ only in OK's text.
    const int language = SystemSettings::Language;
    if (language == 1) {
        label->setText(QStringLiteral("Enter your name:"));
        okButton->setText(QStringLiteral("OK"));
        cancelButton->setText(QStringLiteral("Cancel"));
    } else {
        label->setText(QStringLiteral("请输入名字："));
        okButton->setText(language == 0 ? QStringLiteral("确认") : QStringLiteral("确定"));
        cancelButton->setText(QStringLiteral("取消"));
    }
}
