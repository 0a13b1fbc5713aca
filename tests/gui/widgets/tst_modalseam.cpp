#include "gui/widgets/ModalSeam.h"
#include "support/ModalAnswers.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

// The seam every modal question goes through: a test's answers reach the
// caller exactly as the user's would, and the hooks go when the test does.
class tst_modalseam : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxButtonIsTheResult()
    {
        ModalAnswers answers;
        answers.clickButton(QMessageBox::No);
        QMessageBox box(QMessageBox::Question, "Title", "Sure?", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(ModalSeam::exec(&box), int(QMessageBox::No));
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text, QStringLiteral("Sure?"));
        QVERIFY(!box.isVisible());
    }

    void escapeAndUnansweredAreRejected()
    {
        ModalAnswers answers;
        answers.answerDialog([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        QDialog first;
        QCOMPARE(ModalSeam::exec(&first), int(QDialog::Rejected));
        QDialog second;
        QCOMPARE(ModalSeam::exec(&second), int(QDialog::Rejected));
        QCOMPARE(answers.unanswered, 1);
    }

    void dialogCanBeFilledBeforeAccepting()
    {
        ModalAnswers answers;
        answers.answerDialog([](QDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>(), "abc");
            d->accept();
            return d->result();
        });
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        QCOMPARE(ModalSeam::exec(&dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }

    void chosenMenuEntryFiresLikeThePopup()
    {
        ModalAnswers answers;
        answers.chooseMenuEntry("Two");
        QMenu menu;
        menu.addAction("One");
        QAction* two = menu.addAction("Two");
        QSignalSpy fired(two, &QAction::triggered);
        QSignalSpy reported(&menu, &QMenu::triggered);
        QCOMPARE(ModalSeam::execMenu(&menu, QPoint()), two);
        QCOMPARE(fired.count(), 1);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(answers.menusShown.value(0), QStringList({"One", "Two"}));
        QCOMPARE(ModalSeam::execMenu(&menu, QPoint()), nullptr); // no answer left: dismissed
        QCOMPARE(fired.count(), 1);
    }

    void fileQuestionsAreAnsweredAndRecorded()
    {
        ModalAnswers answers;
        answers.answerFile("/tmp/x.txt");
        QCOMPARE(ModalSeam::openFileName(nullptr, "Open", "C:/", "*.txt"), QStringLiteral("/tmp/x.txt"));
        QCOMPARE(ModalSeam::existingDirectory(nullptr, "Folder", "."), QString()); // Cancel
        QCOMPARE(answers.filesAsked.size(), 2);
        QVERIFY(answers.filesAsked[0].kind == ModalSeam::FileKind::Open);
        QCOMPARE(answers.filesAsked[0].filter, QStringLiteral("*.txt"));
        QVERIFY(answers.filesAsked[1].kind == ModalSeam::FileKind::Folder);
    }

    void hooksGoWithTheTest()
    {
        {
            ModalAnswers outer;
            {
                ModalAnswers inner;
                inner.answerFile("inner");
                QCOMPARE(ModalSeam::saveFileName(nullptr, "", ""), QStringLiteral("inner"));
            }
            outer.answerFile("outer");
            QCOMPARE(ModalSeam::saveFileName(nullptr, "", ""), QStringLiteral("outer"));
        }
        // No hook left: the previous (empty) ones are back.
        QVERIFY(!ModalSeam::setFileHook({}));
        QVERIFY(!ModalSeam::setDialogHook({}));
        QVERIFY(!ModalSeam::setMenuHook({}));
    }
};

QTEST_MAIN(tst_modalseam)
#include "tst_modalseam.moc"
