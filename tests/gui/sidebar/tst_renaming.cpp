/*
 * Drives the sidebar's "Rename" context-menu action against an emulated device and answers the
 * modal rename dialog in code. Each test starts the fixture, either with local configuration files
 * or with a plugged device. It then installs an answerRename handler on ModalAnswers and calls
 * rename(), which queues the menu entry and right-clicks a radio. The handler first records what
 * the dialog showed into a DialogSeen list, then types, then confirms or dismisses. The checks
 * compare the radio's text and tool tip, both local files, the in-memory stores, the command log
 * and the words the emulator stored.
 */
#include "core/presets/LocalConfigFiles.h"
#include "gui/sidebar/MyDialog1.h"
#include "gui/sidebar/MyDialog2.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/SidebarAndDevice.h"
#include "support/TestFiles.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>

using namespace kvemu;
using namespace SidebarAndDevice;

namespace {

// Snapshot of one rename dialog, taken before anything is typed, so startText and maxLength
// describe the field as it opened; dialogs() compares every member.
struct DialogSeen
{
    QString kind; // "local" or "device"
    QString title;
    QString label;
    QString ok;
    QString cancel;
    // The dialog's size as shown; dialogs() expects 180 by 100 for both kinds in every language.
    QSize size;
    // Stays 0 only until answerRename copies the line edit's limit into it.
    int maxLength = 0;
    QString startText;
};

// The rename dialog's parts, whichever of the two it is.
struct DialogParts
{
    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QLabel* label = nullptr;
    // Left empty when the dialog is neither MyDialog1 nor MyDialog2, which makes answerRename
    // reject it.
    QString kind;
};

// Finds the dialog's widgets by type alone, so it relies on each dialog holding a single QLineEdit
// and QLabel; findChild returns the first match.
DialogParts partsOf(QDialog* d)
{
    DialogParts p;
    // The dialog's class alone decides the kind: MyDialog1 counts as "local" and MyDialog2 as
    // "device".
    if (qobject_cast<MyDialog1*>(d))
        p.kind = QStringLiteral("local");
    else if (qobject_cast<MyDialog2*>(d))
        p.kind = QStringLiteral("device");
    p.edit = d->findChild<QLineEdit*>();
    p.label = d->findChild<QLabel*>();
    const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
    // The first button is taken as OK and the second as Cancel, so this depends on the dialog
    // creating them in that order; with any other count both stay null and answerRename rejects
    // the dialog.
    if (buttons.size() == 2) {
        p.ok = buttons.at(0);
        p.cancel = buttons.at(1);
    }
    return p;
}

// Types `text` key by key; a character beyond ASCII comes as a key press
// carrying it (as an input method delivers it).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII goes through keyClick, which sends both press and release. In the theNameField
        // "Chinese" row, the four Latin letters take this path and the two other characters take
        // the event below.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // Only a press is sent, with Key_unknown and the character as the event text, so the
        // field's own filtering decides whether the character is kept.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Answers a rename dialog: types `typed` key by key, then "ok", "cancel" or
// "escape"; records what it showed.
std::function<int(QDialog*)> answerRename(const QString& typed, const QString& how, QList<DialogSeen>* seen)
{
    // The lambda keeps the raw `seen` pointer, so the caller's list has to outlive the dialog;
    // each test keeps it on the stack while rename() runs.
    return [typed, how, seen](QDialog* d) {
        const DialogParts p = partsOf(d);
        // An unknown dialog is rejected without a record, so seen.size() stays 0 and the tests'
        // comparisons with 1 fail instead of acting on the wrong dialog.
        if (p.kind.isEmpty() || !p.edit || !p.ok || !p.label)
            return int(QDialog::Rejected);
        // Recorded before typing so that startText is the field's initial text; p.cancel is not
        // checked because partsOf sets it whenever it sets p.ok.
        seen->append({p.kind, d->windowTitle(), p.label->text(), p.ok->text(), p.cancel->text(), d->size(),
                      p.edit->maxLength(), p.edit->text()});
        // The text is typed even when the answer is Cancel or Escape, so those rows show that
        // typed text is thrown away.
        typeText(p.edit, typed);
        if (how == QLatin1String("ok"))
            QTest::mouseClick(p.ok, Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(p.cancel, Qt::LeftButton);
        else
            QTest::keyClick(d, Qt::Key_Escape);
        // Returns whatever accept or reject set on the dialog after the click or key.
        return d->result();
    };
}

} // namespace

// "Rename" on a configuration's radio: the dialogs, the name rules, the local
// files and the device's name words.
class tst_renaming : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    Workspace* sidebar() const { return f.sidebar(); }

    // The left and right files get the same names, so the two stores start identical; language 1
    // is the English row in dialogs_data.
    void startWithLocal(const QStringList& names, int language = 1)
    {
        f.start(language, {{eqConfigFilePath, localFile(names)}, {eqConfigFilePath_R, localFile(names)}});
    }

    void rename(QWidget* radio, ModalAnswers& answers)
    {
        // The menu text follows SystemSettings::Language: the English entry at 1 and the other
        // entry for any other value. The choice has to be queued before the right-click opens the
        // menu.
        answers.chooseMenuEntry(SystemSettings::Language == 1 ? QStringLiteral("Rename")
                                                              : QString::fromUtf8("重命名"));
        rightClick(radio);
    }

private slots:
    // Stops the fixture after every test row, so each row starts from a fresh window and device.
    void cleanup() { f.stop(); }

    // Both dialogs, by language: their texts, title, size and an empty field of 15.
    void dialogs_data()
    {
        // Three languages per kind. Languages 0 and 2 share the label and Cancel texts but differ
        // in the OK text, so a value other than 0 or 1 has its own OK wording.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        for (const char* kind : {"local", "device"}) {
            QTest::newRow(qPrintable(QString(kind) + ", Chinese"))
                << 0 << kind << QString::fromUtf8("请输入名字：") << QString::fromUtf8("确认")
                << QString::fromUtf8("取消");
            QTest::newRow(qPrintable(QString(kind) + ", English")) << 1 << kind << "Enter your name:"
                                                                   << "OK"
                                                                   << "Cancel";
            QTest::newRow(qPrintable(QString(kind) + ", another language"))
                << 2 << kind << QString::fromUtf8("请输入名字：") << QString::fromUtf8("确定")
                << QString::fromUtf8("取消");
        }
    }
    void dialogs()
    {
        QFETCH(int, language);
        QFETCH(QString, kind);
        startWithLocal({"Default"}, language);
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        ModalAnswers answers;
        QList<DialogSeen> seen;
        // Nothing is typed and the dialog is cancelled, so only the snapshot of the dialog matters
        // here.
        answers.answerDialog(answerRename(QString(), QStringLiteral("cancel"), &seen));
        // The cast gives both arms of the conditional the same pointer type, because the local and
        // device radios are different classes.
        rename(kind == QLatin1String("local") ? static_cast<QWidget*>(sidebar()->localRadios().first())
                                              : f.deviceRadio(0),
               answers);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].kind, kind);
        QCOMPARE(seen[0].title, QStringLiteral("Kovalin"));
        QTEST(seen[0].label, "label");
        QTEST(seen[0].ok, "ok");
        QTEST(seen[0].cancel, "cancel");
        QCOMPARE(seen[0].size, QSize(180, 100));
        QCOMPARE(seen[0].maxLength, 15);
        QCOMPARE(seen[0].startText, QString());
    }

    // The field takes no blank and no Chinese, and 15 characters at most.
    void theNameField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Each row holds what is typed and what the radio keeps after OK.
        QTest::newRow("letters and punctuation") << "Bass_2!"
                                                 << "Bass_2!";
        QTest::newRow("a blank") << "Bass 2"
                                 << "Bass2";
        // The non-ASCII characters are dropped, and the Latin part "Bass" is kept.
        QTest::newRow("Chinese") << QString::fromUtf8("低音Bass") << "Bass";
        // Sixteen letters are typed; the field's limit of 15 drops the last one, "p".
        QTest::newRow("a sixteenth character") << "abcdefghijklmnop"
                                               << "abcdefghijklmno";
    }
    void theNameField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        startWithLocal({"Default", "Warm"});
        ModalAnswers answers;
        QList<DialogSeen> seen;
        answers.answerDialog(answerRename(typed, QStringLiteral("ok"), &seen));
        // Renames row 1 ("Warm"), so row 0 ("Default") acts as the unchanged control.
        rename(sidebar()->localRadios().at(1), answers);
        QCOMPARE(f.localRadioTexts(), (QStringList{"Default", kept}));
    }

    // A local rename: the one duplicate rule against the other local names,
    // "&" shown as typed and stored doubled, both files and stores; the
    // device is not told.
    void localRename_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");
        // Typing another row's name appends "(1)": row 1 becomes "Rock(1)".
        QTest::newRow("Rock, Jazz: row 1 to Rock") << QStringList{"Rock", "Jazz"} << 1 << "Rock"
                                                   << "ok"
                                                   << "Rock(1)";
        // "Rock" and "Rock(1)" are both taken, so the rule appends once more, to "Rock(1)(1)",
        // rather than counting up to "Rock(2)".
        QTest::newRow("Rock, Rock(1), Jazz: row 2 to Rock")
            << QStringList{"Rock", "Rock(1)", "Jazz"} << 2 << "Rock"
            << "ok"
            << "Rock(1)(1)";
        // A row renamed to its own name is not counted as a duplicate and keeps "Rock".
        QTest::newRow("its own name") << QStringList{"Rock", "Jazz"} << 0 << "Rock"
                                      << "ok"
                                      << "Rock";
        // The radio shows "A&&B", so the list displays the ampersand as typed, and that doubled
        // form is also what the files and stores hold.
        QTest::newRow("an ampersand") << QStringList{"Rock", "Jazz"} << 1 << "A&B"
                                      << "ok"
                                      << "A&&B";
        // OK with an empty field leaves the old name in place, as Cancel and Escape do.
        QTest::newRow("OK with an empty field") << QStringList{"Rock", "Jazz"} << 1 << ""
                                                << "ok"
                                                << "Jazz";
        QTest::newRow("Cancel") << QStringList{"Rock", "Jazz"} << 1 << "Blues"
                                << "cancel"
                                << "Jazz";
        QTest::newRow("Escape") << QStringList{"Rock", "Jazz"} << 1 << "Blues"
                                << "escape"
                                << "Jazz";
    }
    void localRename()
    {
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, stored);
        startWithLocal(names);
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        // Reading the command log drains it, so the empty comparison below sees only traffic
        // caused by the rename.
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        QList<DialogSeen> seen;
        answers.answerDialog(answerRename(typed, how, &seen));
        rename(sidebar()->localRadios().at(row), answers);
        QVERIFY(emulatorSettled());

        // Only the renamed row differs from the starting names; the same list has to come back
        // from the radios, both files and both stores.
        QStringList expected = names;
        expected[row] = stored;
        QCOMPARE(seen.size(), 1);
        QCOMPARE(f.localRadioTexts(), expected);
        QCOMPARE(namesIn(fileBytes(eqConfigFilePath)), expected);
        QCOMPARE(namesIn(fileBytes(eqConfigFilePath_R)), expected);
        QCOMPARE(localConfigs[row]->config_name, stored);
        QCOMPARE(localConfigs_R[row]->config_name, stored);
        // A local rename sends no command to the plugged device.
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QCOMPARE(sidebar()->localRadios().at(row)->receivedText, QString());
    }

    // A device rename: the slot and the four name words go to the device, the
    // radio shows the name in its list's form, the stores keep it as typed.
    void deviceRename_data()
    {
        // The "text" column is the radio's label, "toolTip" its tool tip, and "name" what the host
        // store and the device keep.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("name");
        // Named two-channel models label a radio "EQ<slot+1>:" plus the name, so slot 2 shows
        // "EQ3:Bass", and the tool tip holds the bare name.
        QTest::newRow("two channels, named") << int(Model::Rodel) << 2 << "Bass"
                                             << "EQ3:Bass"
                                             << "Bass"
                                             << "Bass";
        // "A" already belongs to slot 0, so slot 2 becomes "A(1)" everywhere.
        QTest::newRow("two channels, named, taken") << int(Model::Rodel) << 2 << "A"
                                                    << "EQ3:A(1)"
                                                    << "A(1)"
                                                    << "A(1)";
        // Only the label doubles the ampersand; the tool tip, the store and the device keep "R&B".
        QTest::newRow("two channels, named, an ampersand") << int(Model::Rodel) << 0 << "R&B"
                                                           << "EQ1:R&&B"
                                                           << "R&B"
                                                           << "R&B";
        // A one-channel model listed by name shows the bare name and has no tool tip.
        QTest::newRow("one channel, listed by name") << int(Model::Sarnik) << 1 << "Bass"
                                                     << "Bass"
                                                     << ""
                                                     << "Bass";
        QTest::newRow("one channel, unnamed") << int(Model::Quillon) << 1 << "R&B"
                                              << "R&&B"
                                              << ""
                                              << "R&B";
        QTest::newRow("two channels, unnamed") << int(Model::TovraDiscrete) << 1 << "Bass"
                                               << "Bass"
                                               << ""
                                               << "Bass";
        // The three-slot model uses the prefixed form as well: slot 0 shows "EQ1:Mine".
        QTest::newRow("three-slot model") << int(Model::Lunet) << 0 << "Mine"
                                          << "EQ1:Mine"
                                          << "Mine"
                                          << "Mine";
    }
    void deviceRename()
    {
        QFETCH(int, model);
        QFETCH(int, slot);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        f.start(1);
        // The device gets three names, with the slot under test selected.
        setUpDevice(Model(model), {"A", "B", "C"}, slot);
        QVERIFY(f.plugIn());
        CustomRadioButtonDevice* radio = f.deviceRadio(slot);
        // The renamed radio has to be the checked one, which is the case that also sends the
        // selection along with the name.
        QVERIFY(radio && radio->isChecked());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        QList<DialogSeen> seen;
        answers.answerDialog(answerRename(typed, QStringLiteral("ok"), &seen));
        rename(radio, answers);
        QVERIFY(emulatorSettled());

        // The emulator's channel count decides how fromWords splits the stored words.
        const bool two = f.emu().twoChannel();
        const std::vector<uint32_t> words = DeviceWindowFixture::lastBlock(code::RenameConfigData);
        // The log must hold exactly one slot command carrying `slot`, followed by four name words,
        // with nothing else.
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110c:%1 110d*4").arg(slot));
        QCOMPARE(words.size(), size_t(4));
        // the name's bytes, four to a word, the first one lowest; a zero after them
        QByteArray field = name.toUtf8().left(15);
        field.append(QByteArray(16 - field.size(), '\0'));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(words[size_t(i)], qFromLittleEndian<quint32>(field.constData() + 4 * i));
        QTEST(radio->text(), "text");
        QTEST(radio->toolTip(), "toolTip");
        // The host store keeps the name in its plain form ("A(1)", "R&B"), not the label's form.
        QCOMPARE(deviceConfigs[slot]->config_name, name);
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[size_t(slot)], two).name, name.toStdString());
        // An empty result means the sidebar and the emulator's stored configurations agree.
        QCOMPARE(differences(sidebar()), QString());
        // a later save sends the name the rename sent
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("1.5"));
        f.w->timeoutSlot();
        QVERIFY(emulatorSettled());
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[size_t(slot)], two).name, name.toStdString());
        QCOMPARE(differences(sidebar()), QString());
    }

    // A one-channel configuration made in this run shows "EQ<n>:" before its
    // name; a rename keeps that form and gives the tool tip the new name.
    void aNewOneChannelConfigurationKeepsItsForm()
    {
        f.start(1);
        setUpDevice(Model::Sarnik, {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        // The device "+" button adds a configuration with an inline editor in verticalLayout_2.
        QTest::mouseClick(sidebar()->ui->PButton_Add_2, Qt::LeftButton);
        // value(0) gives nullptr when no editor exists, and the QVERIFY below catches that.
        CustomLineEdit* editor = editorsIn(sidebar()->ui->verticalLayout_2).value(0);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("New"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(emulatorSettled());
        // After "A" and "B" the new configuration lands in slot 2 and is selected.
        CustomRadioButtonDevice* radio = f.deviceRadio(2);
        QVERIFY(radio && radio->isChecked());
        // This model's listed radios show bare names (see deviceRename), yet this one made in this
        // run shows the "EQ3:" prefix.
        QCOMPARE(radio->text(), QStringLiteral("EQ3:New"));
        DeviceWindowFixture::commands();

        ModalAnswers answers;
        QList<DialogSeen> seen;
        // "B" is taken by slot 1, so the rename yields "B(1)" and still keeps the prefix.
        answers.answerDialog(answerRename(QStringLiteral("B"), QStringLiteral("ok"), &seen));
        rename(radio, answers);
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110c:2 110d*4"));
        QCOMPARE(radio->text(), QStringLiteral("EQ3:B(1)"));
        QCOMPARE(radio->toolTip(), QStringLiteral("B(1)"));
        QCOMPARE(differences(sidebar()), QString());
    }

    // A name too wide for the list is elided; the tool tip holds it whole.
    // The device gets it cut at 15 bytes.
    void aWideNameIsElided()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        ModalAnswers answers;
        QList<DialogSeen> seen;
        // Fifteen W's, the field's maximum, which is also the most the device keeps.
        answers.answerDialog(answerRename(QStringLiteral("WWWWWWWWWWWWWWW"), QStringLiteral("ok"), &seen));
        rename(f.deviceRadio(0), answers);
        QVERIFY(emulatorSettled());
        CustomRadioButtonDevice* radio = f.deviceRadio(0);
        // The label ends with an ellipsis (U+2026) once the text is wider than the list allows.
        QVERIFY(radio->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(radio->font()).horizontalAdvance(radio->text()) <= DeviceConfigList::LabelWidth);
        QCOMPARE(radio->toolTip(), QStringLiteral("WWWWWWWWWWWWWWW"));
        // Fifteen bytes fit the device's name field, so the emulator stores the name whole; `true`
        // decodes it as two-channel words.
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[0], true).name,
                 std::string("WWWWWWWWWWWWWWW"));
    }

    // Cancel, Escape or OK with an empty field: nothing changes, nothing is sent.
    void deviceRenameCancelled_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Bass"
                                << "cancel";
        QTest::newRow("Escape") << "Bass"
                                << "escape";
        // OK with an empty field counts as no rename, the same as Cancel and Escape.
        QTest::newRow("OK, empty") << ""
                                   << "ok";
    }
    void deviceRenameCancelled()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        f.start(1);
        // Slot 1 is selected; the model lists radios by bare name, so its label stays "B".
        setUpDevice(Model::Sarnik, {"A", "B"}, 1);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        QList<DialogSeen> seen;
        answers.answerDialog(answerRename(typed, how, &seen));
        rename(f.deviceRadio(1), answers);
        QVERIFY(emulatorSettled());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QCOMPARE(f.deviceRadio(1)->text(), QStringLiteral("B"));
        QCOMPARE(deviceConfigs[1]->config_name, QStringLiteral("B"));
    }

    // The device pulled out while the dialog is open: the radio is gone from
    // the list when the name comes; nothing is renamed or sent.
    void theDeviceGoesWhileTheDialogIsOpen()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        QList<DialogSeen> seen;
        const auto typeAndOk = answerRename(QStringLiteral("New"), QStringLiteral("ok"), &seen);
        // Wraps the normal answer. After typing and OK it unplugs the device and waits up to 5 s
        // for device_config_clear, so the dialog's result reaches the window only after the radio
        // list is cleared.
        answers.answerDialog([this, typeAndOk](QDialog* d) {
            const int result = typeAndOk(d);
            // The spy is created before the unplug so that the signal cannot be missed.
            QSignalSpy cleared(f.w.get(), &MainWindow::device_config_clear);
            f.emu().unplug();
            cleared.wait(5000);
            return result;
        });
        rename(f.deviceRadio(0), answers);
        // Runs pending events so that any work queued by the accepted dialog is done before the
        // checks.
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(sidebar()->deviceRadios().size(), 0);
        // No slot command for the rename may reach the log after the device is gone.
        QVERIFY(!DeviceWindowFixture::commands().contains(QStringLiteral("110c")));
        // The unplug cleared the store, and the late rename did not write "New" into it.
        QCOMPARE(deviceConfigs[0]->config_name, QString());
    }
};

QTEST_MAIN(tst_renaming)
#include "tst_renaming.moc"
