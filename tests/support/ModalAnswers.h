#pragma once

#include "gui/widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <utility>

// Answers the program's modal questions for one test and puts the previous
// hooks back when it goes, whatever the test's outcome. Every question asked is
// recorded (window title and text for message boxes, the title otherwise).
class ModalAnswers
{
public:
    struct Asked
    {
        QString title;
        QString text;
        QStringList buttons;
    };

    ModalAnswers()
    {
        previousDialog = ModalSeam::setDialogHook([this](QDialog* d) { return answerDialog(d); });
        previousMenu = ModalSeam::setMenuHook([this](QMenu* m) { return answerMenu(m); });
        previousFile =
            ModalSeam::setFileHook([this](const ModalSeam::FileQuestion& q) { return answerFile(q); });
    }
    ~ModalAnswers()
    {
        ModalSeam::setDialogHook(std::move(previousDialog));
        ModalSeam::setMenuHook(std::move(previousMenu));
        ModalSeam::setFileHook(std::move(previousFile));
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // Queued answers, used in order; a question with no answer left is rejected
    // (Escape) and counted in `unanswered`.
    void answerDialog(std::function<int(QDialog*)> answer) { dialogAnswers.append(std::move(answer)); }
    // Clicks the message box button of this role.
    void clickButton(QMessageBox::StandardButton button)
    {
        answerDialog([button](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            if (!box || !box->button(button))
                return int(QDialog::Rejected);
            box->button(button)->click();
            return box->result();
        });
    }
    // Picks the menu entry with this text (nullptr when absent).
    void chooseMenuEntry(const QString& text) { menuAnswers.append(text); }
    void answerFile(const QString& path) { fileAnswers.append(path); }

    QList<Asked> asked;
    QList<QStringList> menusShown;
    QList<ModalSeam::FileQuestion> filesAsked;
    int unanswered = 0;

private:
    int answerDialog(QDialog* dialog)
    {
        Asked a{dialog->windowTitle(), QString(), {}};
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            a.text = box->text();
            for (QAbstractButton* b : box->buttons())
                a.buttons << b->text();
        }
        asked.append(a);
        if (dialogAnswers.isEmpty()) {
            ++unanswered;
            dialog->reject();
            return dialog->result();
        }
        return dialogAnswers.takeFirst()(dialog);
    }
    QAction* answerMenu(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        menusShown.append(texts);
        if (menuAnswers.isEmpty())
            return nullptr;
        const QString wanted = menuAnswers.takeFirst();
        for (QAction* action : menu->actions())
            if (action->text() == wanted)
                return action;
        return nullptr;
    }
    QString answerFile(const ModalSeam::FileQuestion& question)
    {
        filesAsked.append(question);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    QList<std::function<int(QDialog*)>> dialogAnswers;
    QStringList menuAnswers;
    QStringList fileAnswers;
    ModalSeam::DialogHook previousDialog;
    ModalSeam::MenuHook previousMenu;
    ModalSeam::FileHook previousFile;
};
