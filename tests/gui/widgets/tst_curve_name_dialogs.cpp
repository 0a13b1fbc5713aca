/*
 * Checks the two name-entry dialogs built by makeDialog side by side: both must take their label
 * and button texts from the language setting at construction, filter typed names through a
 * validator and a length limit, and report how they were closed through their own accepted signal.
 * Every test builds its dialogs fresh, and cleanup puts the language back to 0 so a row that
 * changes it cannot affect the next one. The closing test drives the dialog from inside its own
 * modal loop, because exec blocks until the dialog is done.
 */
#include "core/shell/SystemSettings.h"
#include "gui/widgets/MyDialog.h"
#include "gui/widgets/MyDialog3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Returns a heap dialog that the caller owns: MyDialog3 when source is true, MyDialog otherwise.
// The tests reach both kinds only through the object names of their child widgets.
QDialog* makeDialog(bool source)
{
    if (source)
        return new MyDialog3;
    return new MyDialog;
}

// Looks the line edit up by object name; findChild returns null when no child carries that name.
QLineEdit* edit(QDialog* d)
{
    return d->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
}

// Types text one character at a time, as a keyboard would.
void type(QLineEdit* e, const QString& text)
{
    // Each character goes as its own key event, with Key_unknown and the character as its text.
    // The validator therefore judges the text one insertion at a time, so a refused character is
    // dropped and later characters still go in.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TstCurveNameDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every row, so each one starts from language 0 whatever
    // the previous one set.
    void cleanup() { SystemSettings::setLanguage(0); }

    void textsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Chinese") << 0 << "请输入名字："
                                 << "确认"
                                 << "取消";
        QTest::newRow("English") << 1 << "Enter your name:"
                                 << "OK"
                                 << "Cancel";
        // A language value other than 0 and 1 still gets texts: the label and Cancel match
        // language 0, but OK differs from it.
        QTest::newRow("other value") << 2 << "请输入名字："
                                     << "确定"
                                     << "取消";
    }
    void textsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, label);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        SystemSettings::setLanguage(language);
        // For the same language, both dialogs must give the same texts, title, size and flags.
        for (bool source : {false, true}) {
            QScopedPointer<QDialog> d(makeDialog(source));
            QCOMPARE(d->findChild<QLabel*>(QStringLiteral("nameLabel"))->text(), label);
            QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("okButton"))->text(), ok);
            QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(), cancel);
            QCOMPARE(d->windowTitle(), QStringLiteral("Kovalin"));
            QCOMPARE(d->size(), QSize(180, 100));
            // The window must carry no context-help button hint.
            QVERIFY(!(d->windowFlags() & Qt::WindowContextHelpButtonHint));
            // Texts are taken at construction only.
            SystemSettings::setLanguage(1 - language);
            // After a switch to the other language, the dialog that was already built still shows
            // the OK text it was created with. For row 2 the switch goes to -1.
            QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("okButton"))->text(), ok);
            SystemSettings::setLanguage(language);
        }
    }

    void nameField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters and digits") << "ab12"
                                            << "ab12";
        QTest::newRow("space refused") << "a b"
                                       << "ab";
        QTest::newRow("backslash and marks") << "\\!~`"
                                             << "\\!~`";
        QTest::newRow("full-width marks") << "！—￥"
                                          << "！—￥";
        // A refused character in the middle does not block the next one, so only "a" of the three
        // survives.
        QTest::newRow("Chinese refused") << "名a字"
                                         << "a";
        // maxLength is 6, so the seventh key is dropped whatever the validator says.
        QTest::newRow("seventh character refused") << "abcdefg"
                                                   << "abcdef";
        QTest::newRow("range ) to _ admits @ and ^") << "@^[]"
                                                     << "@^[]";
    }
    void nameField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        for (bool source : {false, true}) {
            QScopedPointer<QDialog> d(makeDialog(source));
            QLineEdit* e = edit(d.data());
            QCOMPARE(e->maxLength(), 6);
            type(e, typed);
            QCOMPARE(e->text(), kept);
        }
    }

    void validatorPatternIsTheStoredOne()
    {
        QScopedPointer<QDialog> d(makeDialog(false));
        // The validator must be a QRegExpValidator; otherwise the cast yields null and QVERIFY
        // stops the test there.
        auto* v = qobject_cast<const QRegExpValidator*>(edit(d.data())->validator());
        QVERIFY(v);
        // Only the pattern's UTF-8 length and its case sensitivity are pinned, not its text.
        QCOMPARE(v->regExp().pattern().toUtf8().size(), 57);
        QCOMPARE(v->regExp().caseSensitivity(), Qt::CaseSensitive);
        int pos = 0;
        QString empty;
        // An empty name must validate as Acceptable, not merely Intermediate.
        QCOMPARE(v->validate(empty, pos), QValidator::Acceptable);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("emitted");
        const QStringList none;
        // Each row gives the dialog kind, the typed text, how the dialog is closed, the exec
        // result and the strings its signal carries. OK with nothing typed sends "target" or
        // "source", OK with a name sends that name, Cancel sends one empty string, and Escape or
        // close sends nothing.
        QTest::newRow("target OK empty: fallback") << false << ""
                                                   << "ok" << 1 << QStringList{"target"};
        QTest::newRow("source OK empty: fallback") << true << ""
                                                   << "ok" << 1 << QStringList{"source"};
        QTest::newRow("target OK with name") << false << "hp1"
                                             << "ok" << 1 << QStringList{"hp1"};
        QTest::newRow("source OK with name") << true << "m/2"
                                             << "ok" << 1 << QStringList{"m/2"};
        QTest::newRow("target Cancel") << false << "abc"
                                       << "cancel" << 0 << QStringList{""};
        QTest::newRow("source Cancel") << true << "abc"
                                       << "cancel" << 0 << QStringList{""};
        QTest::newRow("target Escape") << false << "abc"
                                       << "escape" << 0 << none;
        QTest::newRow("source Escape") << true << "abc"
                                       << "escape" << 0 << none;
        QTest::newRow("source close") << true << "abc"
                                      << "close" << 0 << none;
    }
    void closing()
    {
        QFETCH(bool, source);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(QStringList, emitted);

        QScopedPointer<QDialog> d(makeDialog(source));
        // The two dialogs report through different signals, accepted3 and accepted, so the spy
        // watches whichever one the dialog has. The static_cast relies on makeDialog having picked
        // the class that matches source.
        QScopedPointer<QSignalSpy> spy(
            source ? new QSignalSpy(static_cast<MyDialog3*>(d.data()), &MyDialog3::accepted3)
                   : new QSignalSpy(static_cast<MyDialog*>(d.data()), &MyDialog::accepted));
        // The source dialog prints one debug line on OK and another on Cancel. ignoreMessage keeps
        // each line out of the log and fails the test if the line never appears.
        if (source && how == QLatin1String("ok"))
            QTest::ignoreMessage(QtDebugMsg, "rejectClisdfdsfsdfsdfd");
        if (source && how == QLatin1String("cancel"))
            QTest::ignoreMessage(QtDebugMsg, "rejectClicked3rejectClicked3");

        QDialog* dialog = d.data();
        // A zero-delay timer fires only once exec has started its event loop; typing and clicking
        // before exec would leave exec waiting for a close. The lambda captures locals by
        // reference, and they stay valid because exec returns before the function ends.
        QTimer::singleShot(0, dialog, [&] {
            QLineEdit* e = edit(dialog);
            type(e, typed);
            // Any value of how other than ok, cancel or escape closes the window directly.
            if (how == QLatin1String("ok"))
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                                  Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(e, Qt::Key_Escape);
            else
                dialog->close();
        });
        // exec returns 1 when the dialog was accepted and 0 when it was rejected, which covers
        // Cancel, Escape and close.
        QCOMPARE(dialog->exec(), result);
        QStringList got;
        // Each recorded emission is one argument list, and its first entry is the string that was
        // sent.
        for (const QList<QVariant>& args : *spy)
            got << args.at(0).toString();
        QCOMPARE(got, emitted);
    }
};

QTEST_MAIN(TstCurveNameDialogs)
#include "tst_curve_name_dialogs.moc"
