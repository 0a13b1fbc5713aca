/*
 * Builds the curve name form on a fixed 180 by 100 dialog using a grid. The prompt spans row 0,
 * the name field spans row 1, and OK and Cancel sit side by side in row 2. The field takes at most
 * six characters, and only those the validator's pattern allows. Each child is parented to the
 * dialog and goes with it.
 */
#include "gui/widgets/CurveNameForm.h"

#include "core/shell/SystemSettings.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>

void CurveNameForm::setupUi(QDialog* dialog)
{
    // Removes the context help button from the dialog's title bar.
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setFixedSize(180, 100);
    dialog->setStyleSheet(
        QStringLiteral("QDialog {color: rgb(216, 216, 216);border: 1px solid rgb(56, 56, 56);}"));
    dialog->setWindowTitle(QStringLiteral("Kovalin"));

    auto* grid = new QGridLayout(dialog);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 4, 8, 2);

    auto* label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("nameLabel"));
    label->setStyleSheet(
        QStringLiteral("background-color: rgb(56, 56, 56); font-size: 14px; color: rgb(216, 216, 216);"));
    label->setFixedHeight(20);
    grid->addWidget(label, 0, 0, 1, 2);

    nameEdit = new QLineEdit(dialog);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setStyleSheet(
        QStringLiteral("QLineEdit {border: 1px solid rgb(216, 216, 216);color: rgb(216, 216, 216);}"));
    nameEdit->setFixedHeight(25);
    // The limit counts UTF-16 units, so each full-width mark counts as one character.
    nameEdit->setMaxLength(6);
    // Printable ASCII but the space (")-_" is a range), plus three full-width marks.
    const QRegExp pattern(QString::fromUtf8("[a-zA-Z0-9`~!@#$%^&！——￥*()-_=+\\[\\]{}|;:'\",.<>?/]*"),
                          Qt::CaseSensitive, QRegExp::RegExp);
    // The trailing star accepts an empty field, so the validator never demands a name. Parenting
    // the validator to the edit ties its lifetime to the field.
    nameEdit->setValidator(new QRegExpValidator(pattern, nameEdit));
    grid->addWidget(nameEdit, 1, 0, 1, 2);

    const QString buttonSheet = QStringLiteral(
        "QPushButton{ background-color: rgb(80, 80, 80);color: rgb(161,161,161);border:none;border-radius: "
        "3px; font-size: 14px;}  QPushButton:hover{border: 2px solid gray; border-radius: 5px;}");
    okButton = new QPushButton(dialog);
    okButton->setObjectName(QStringLiteral("okButton"));
    // Both buttons share one sheet: hover adds a 2 px gray border and rounds the corners to 5 px.
    okButton->setStyleSheet(buttonSheet);
    okButton->setFixedHeight(25);
    grid->addWidget(okButton, 2, 0);
    cancelButton = new QPushButton(dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setStyleSheet(buttonSheet);
    cancelButton->setFixedHeight(25);
    grid->addWidget(cancelButton, 2, 1);

    // 1 gives English and 0 gives Chinese. Any other value also gets Chinese, but with 确定 rather
    // than 确认 on the OK button.
    if (SystemSettings::Language == 1) {
        label->setText(QStringLiteral("Enter your name:"));
        okButton->setText(QStringLiteral("OK"));
        cancelButton->setText(QStringLiteral("Cancel"));
    } else if (SystemSettings::Language == 0) {
        label->setText(QStringLiteral("请输入名字："));
        okButton->setText(QStringLiteral("确认"));
        cancelButton->setText(QStringLiteral("取消"));
    } else {
        label->setText(QStringLiteral("请输入名字："));
        okButton->setText(QStringLiteral("确定"));
        cancelButton->setText(QStringLiteral("取消"));
    }
}
