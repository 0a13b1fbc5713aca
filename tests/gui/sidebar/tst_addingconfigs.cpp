/*
 * Drives the sidebar's two "+" buttons, for local and for device configurations, through a
 * DeviceWindowFixture that starts the main window with seeded files, an emulated device and
 * scripted answers to dialogs. The local tests write the same names into both the left and the
 * right configuration files. Each one opens the inline name editor, keeps, clears or replaces the
 * offered name, and commits with Return or with a press. It then checks the radios, both files,
 * both stores, the channel-mode file and the band tables. The device tests first set up the
 * emulated model and its slots, plug in and drain the command log. They then compare the frames
 * that a commit sends, the new radio and the device's state. cleanup stops the fixture after every
 * test function and every data row, so each one starts it afresh.
 */
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/PanelAndDevice.h"
#include "support/SidebarAndDevice.h"
#include "support/TestFiles.h"

#include <QMouseEvent>

using namespace kvemu;
using namespace SidebarAndDevice;

namespace {

// Answers a box by clicking its only button, as the user does.
int clickOnlyButton(QDialog* dialog)
{
    // Only a QMessageBox with exactly one button gets clicked. Any other dialog is left as it is,
    // and its current result is returned.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (box->buttons().size() == 1)
            box->buttons().first()->click();
    }
    // The result is read after the click, so a box that was clicked returns the code its button
    // set when it closed the box.
    return dialog->result();
}

} // namespace

// Adding configurations through the sidebar's "+" buttons: the inline name
// editors, their names, the device's room and what a commit sends.
class tst_addingconfigs : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    Workspace* sidebar() const { return f.sidebar(); }

    // Both channel files get identical entries, so the left and right stores start in step.
    // Language 1 is the value that the noDevice rows pair with the English texts.
    void startWithLocal(const QStringList& names, int language = 1)
    {
        f.start(language, {{eqConfigFilePath, localFile(names)}, {eqConfigFilePath_R, localFile(names)}});
    }

    // Returns the editor only when exactly one is in verticalLayout after the click. Null stands
    // for "no editor opened", the outcome the capacity test expects.
    CustomLineEdit* openLocalEditor()
    {
        QTest::mouseClick(sidebar()->ui->PButton_Add, Qt::LeftButton);
        const QList<CustomLineEdit*> editors = editorsIn(sidebar()->ui->verticalLayout);
        return editors.size() == 1 ? editors.first() : nullptr;
    }

    // Same pattern for the User Config list in verticalLayout_2. The no-device, unknown-family and
    // at-limit tests rely on the null result to show that the click opened nothing.
    CustomLineEdit* openDeviceEditor()
    {
        QTest::mouseClick(sidebar()->ui->PButton_Add_2, Qt::LeftButton);
        const QList<CustomLineEdit*> editors = editorsIn(sidebar()->ui->verticalLayout_2);
        return editors.size() == 1 ? editors.first() : nullptr;
    }

private slots:
    // Runs after each data row too, so every row gets a fixture of its own and starts with the
    // stores it seeds.
    void cleanup() { f.stop(); }

    // The offered name, the one duplicate rule, the "&" form; both files, both
    // stores and the channel-mode file in step; the new row selected and shown.
    void newLocalConfiguration_data()
    {
        // "offered" is the text in the editor when it opens, "stored" is what the files and stores
        // must hold, and "shown" is the radio's text.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed"); // "" keeps the offered name, "-" clears it
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The offer is "Config" followed by the number of existing names: three names give
        // Config3, one name gives Config1.
        QTest::newRow("the offered name") << QStringList{"Default", "Config1", "Config2"} << ""
                                          << "Config3"
                                          << "Config3"
                                          << "Config3";
        // With two names the offer is Config2, but Config2 is already listed, so the commit stores
        // Config2(1).
        QTest::newRow("the offered name taken after a delete") << QStringList{"Default", "Config2"} << ""
                                                               << "Config2"
                                                               << "Config2(1)"
                                                               << "Config2(1)";
        // A typed "A" is taken, and so is "A(1)", so "(1)" is appended once more, giving A(1)(1).
        // The next row shows that the order of the list does not change this.
        QTest::newRow("A then A(1)") << QStringList{"A", "A(1)"} << "A"
                                     << "Config2"
                                     << "A(1)(1)"
                                     << "A(1)(1)";
        QTest::newRow("A(1) then A") << QStringList{"A(1)", "A"} << "A"
                                     << "Config2"
                                     << "A(1)(1)"
                                     << "A(1)(1)";
        QTest::newRow("B(1)(1), B, B(1)") << QStringList{"B(1)(1)", "B", "B(1)"} << "B"
                                          << "Config3"
                                          << "B(1)(1)"
                                          << "B(1)(1)";
        // The cleared editor falls back to the offer, still Config2 for two names, and since "X"
        // does not clash it is stored unchanged.
        QTest::newRow("cleared: the offer at commit time") << QStringList{"Default", "X"} << "-"
                                                           << "Config2"
                                                           << "Config2"
                                                           << "Config2";
        // The doubled "&&" is what both the files and the radio text hold, unlike device radios,
        // whose config_name keeps a single "&".
        QTest::newRow("an ampersand shows, stored doubled") << QStringList{"Default"} << "R&B"
                                                            << "Config1"
                                                            << "R&&B"
                                                            << "R&&B";
        // The space is dropped while typing, so the commit sees "Bass2".
        QTest::newRow("a blank cannot be typed") << QStringList{"Default"} << "Bass 2"
                                                 << "Config1"
                                                 << "Bass2"
                                                 << "Bass2";
    }
    void newLocalConfiguration()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        startWithLocal(names);
        // The new configuration takes index names.size(): with three names it is index 3, radio
        // RadioButton_3 and selectedConfigIndex 3.
        const int row = names.size();
        CustomLineEdit* editor = openLocalEditor();
        QVERIFY(editor);
        // QTEST reads the "offered" column itself, so that column is never fetched into a
        // variable.
        QTEST(editor->text(), "offered");
        // "+" stays disabled while an editor is open, so a second editor cannot be started. Its
        // re-enabling after the commit is checked at the end.
        QVERIFY(!sidebar()->ui->PButton_Add->isEnabled());
        // "-" means clear and commit empty, any other non-empty text replaces the offer, and ""
        // leaves the offer untouched.
        if (typed == QLatin1String("-")) {
            editor->clear();
        } else if (!typed.isEmpty()) {
            editor->clear();
            QTest::keyClicks(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets events posted during the commit be handled before the state is inspected.
        QCoreApplication::processEvents();

        QCOMPARE(f.localRadioTexts(), QStringList(names) << shown);
        QVERIFY(sidebar()->localRadios().last()->isChecked());
        QCOMPARE(sidebar()->localRadios().last()->objectName(), QStringLiteral("RadioButton_%1").arg(row));
        // Both channel files must list the old names followed by the stored form, in the same
        // order.
        QCOMPARE(namesIn(fileBytes(eqConfigFilePath)), QStringList(names) << stored);
        QCOMPARE(namesIn(fileBytes(eqConfigFilePath_R)), QStringList(names) << stored);
        QCOMPARE(localConfigCount, row + 1);
        QCOMPARE(localConfigs[row]->config_name, stored);
        QCOMPARE(localConfigs_R[row]->config_name, stored);
        // The channel-mode file must gain a line that starts with the new row number and a colon,
        // the "index:value" form the removal tests also use.
        QVERIFY(fileBytes(uiConfigFilePath).contains(QByteArray::number(row) + ':'));
        QCOMPARE(selectedConfigIndex, row);
        // EQ_L holds pointers, so this compares addresses: the panel's tables must point at the
        // new configuration's own records, not at copies.
        for (int k = 0; k < BandTableSize; ++k)
            QCOMPARE(EQ_L[k], localConfigs[row]->bands[k]);
        QVERIFY(sidebar()->ui->PButton_Add->isEnabled());
        // After the commit the editor has left the layout and the sidebar's guarded
        // localNameEditor pointer is null.
        QVERIFY(editorsIn(sidebar()->ui->verticalLayout).isEmpty());
        QVERIFY(!sidebar()->localNameEditor);
    }

    // The copy holds the bands of commit time, edits made while the editor
    // was open included, and the panel shows the new configuration.
    void aNewConfigurationHoldsTheBandsOfItsCommit()
    {
        // Selecting Warm (index 1) before opening the editor makes the panel edits go to Warm's
        // records. The commit then copies those records into index 2.
        startWithLocal({"Default", "Warm"});
        QTest::mouseClick(sidebar()->localRadios().at(1), Qt::LeftButton);
        CustomLineEdit* editor = openLocalEditor();
        QVERIFY(editor);
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("-4.5"));
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(2).freqEdit, QStringLiteral("4000"));
        QVERIFY(editor); // an edit in the panel does not name it
        QTest::keyClick(editor, Qt::Key_Return);

        QCOMPARE(selectedConfigIndex, 2);
        QCOMPARE(localConfigs[2]->bands[1]->gain, -4.5);
        QCOMPARE(localConfigs[2]->bands[2]->center_frequency, 4000);
        // The panel shows the gain again with a "dB" suffix after the switch to the new
        // configuration.
        QCOMPARE(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit->text(), QStringLiteral("-4.5dB"));
        // the edited configuration kept its edit, and it went to its file at the switch
        QCOMPARE(localConfigs[1]->bands[1]->gain, -4.5);
        // The fourth space-separated field of eq_1 is where band 1's gain lands; localFile starts
        // it at "1". Reading -4.5 in entries 1 and 2 shows that both were written with the edit.
        const QJsonArray left = QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array();
        QCOMPARE(left.at(1).toObject().value("eq_1").toString().split(' ').value(3), QStringLiteral("-4.5"));
        QCOMPARE(left.at(2).toObject().value("eq_1").toString().split(' ').value(3), QStringLiteral("-4.5"));
    }

    // Escape, and a press elsewhere while the editor is empty, change nothing;
    // the editor stays open for a name.
    void escapeOrAnEmptyPressChangesNothing()
    {
        startWithLocal({"Default", "Warm"});
        // The bytes are kept so that the end of the test can check that neither file was
        // rewritten.
        const QByteArray left = fileBytes(eqConfigFilePath);
        const QByteArray right = fileBytes(eqConfigFilePath_R);
        CustomLineEdit* editor = openLocalEditor();
        QVERIFY(editor);
        // Escape is sent first. The checks further down expect the editor still to be the
        // sidebar's localNameEditor afterwards.
        QTest::keyClick(editor, Qt::Key_Escape);
        editor->clear();
        // A press near the sidebar's bottom-left corner, away from the editor, is made while the
        // editor is empty.
        QTest::mouseClick(sidebar(), Qt::LeftButton, Qt::NoModifier, QPoint(5, sidebar()->height() - 5));
        QCoreApplication::processEvents();
        QCOMPARE(f.localRadioTexts(), (QStringList{"Default", "Warm"}));
        QCOMPARE(fileBytes(eqConfigFilePath), left);
        QCOMPARE(fileBytes(eqConfigFilePath_R), right);
        QCOMPARE(sidebar()->localNameEditor.data(), editor);
        // Index 0 is still selected: nothing was added, and nothing was switched to.
        QCOMPARE(selectedConfigIndex, 0);
    }

    // A press in the sidebar outside the editor names it by the same rule as
    // Return, once: the focus leaving it afterwards adds nothing.
    void aPressElsewhereCommitsOnce_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Bass taken") << QStringList{"Bass"} << "Bass"
                                    << "Bass(1)";
        QTest::newRow("A(1), A") << QStringList{"A(1)", "A"} << "A"
                                 << "A(1)(1)";
    }
    void aPressElsewhereCommitsOnce()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        startWithLocal(names);
        CustomLineEdit* editor = openLocalEditor();
        QVERIFY(editor);
        // The offer is replaced with the typed name, which clashes with a listed name, so the
        // duplicate rule has to run at the press.
        editor->clear();
        QTest::keyClicks(editor, typed);
        // A QPointer turns null if the commit deletes the editor, so the late Return below is
        // skipped instead of reaching a dangling pointer.
        const QPointer<CustomLineEdit> same(editor);
        QTest::mouseClick(sidebar(), Qt::LeftButton, Qt::NoModifier, QPoint(5, sidebar()->height() - 5));
        // the focus moves on, Return comes late: no second configuration
        QTest::mouseClick(sidebar()->localRadios().first(), Qt::LeftButton);
        if (same)
            QTest::keyClick(same, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Exactly one entry is added whatever reaches the editor after the press: the radio click
        // that takes the focus, and a Return if the editor survived.
        QCOMPARE(namesIn(fileBytes(eqConfigFilePath)), QStringList(names) << stored);
        QCOMPARE(localConfigCount, names.size() + 1);
        QVERIFY(sidebar()->ui->PButton_Add->isEnabled());
    }

    // A hundred local configurations are all the stores hold.
    void theHundredthIsTheLastLocalConfiguration()
    {
        QStringList names;
        // Exactly LocalConfigCapacity names are seeded, so the stores are full before "+" is
        // pressed.
        for (int i = 0; i < LocalConfigCapacity; ++i)
            names << QStringLiteral("c%1").arg(i);
        startWithLocal(names);
        // Constructed before the click, so it records the dialog that the click shows.
        ModalAnswers answers;
        QVERIFY(!openLocalEditor());
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text,
                 QStringLiteral("The maximum number of configurations has been reached"));
        QCOMPARE(localConfigCount, LocalConfigCapacity);
        // Unlike a click that opens an editor, the refused click leaves "+" enabled.
        QVERIFY(sidebar()->ui->PButton_Add->isEnabled());
    }

    // Without a device the "+" of User Config says so, in the interface
    // language, and can be used again.
    void noDevice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Language 0 gets the Chinese texts. Both 1 and 2 get "Remind" and "Machine not
        // connected".
        QTest::newRow("English") << 1 << "Remind"
                                 << "Machine not connected";
        QTest::newRow("Chinese") << 0 << QString::fromUtf8("提醒") << QString::fromUtf8("设备未连接");
        QTest::newRow("another language") << 2 << "Remind"
                                          << "Machine not connected";
    }
    void noDevice()
    {
        QFETCH(int, language);
        f.start(language);
        ModalAnswers answers;
        // Each dialog is answered by clicking its single button, as a user would. The recorded
        // entry then lists that button as "OK".
        answers.answerDialog(clickOnlyButton);
        QVERIFY(!openDeviceEditor());
        QCOMPARE(answers.asked.size(), 1);
        QTEST(answers.asked[0].title, "title");
        QTEST(answers.asked[0].text, "text");
        QCOMPARE(answers.asked[0].buttons, QStringList{"OK"});
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
        // Nothing may be written to the emulated device when none is connected.
        QCOMPARE(f.emu().writtenCount(), size_t(0));
    }

    // Connected before the device named its family: no editor that could go
    // nowhere, and the button stays usable.
    void familyNotYetKnown()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        // The family tag is emptied after plug-in, so the sidebar has a device but no family to
        // base a limit or a frame layout on.
        setDeviceFamilyTag(QString());
        // The returned log is thrown away, so the final comparison sees only what the click on "+"
        // caused.
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        QVERIFY(!openDeviceEditor());
        QCOMPARE(answers.asked.size(), 0);
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
        // Waits until the emulator has handled everything queued, so an empty log really means
        // nothing was sent.
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QString());
    }

    // Each family's limit: at it the reminder, one below it the editor.
    void deviceLimit_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("limit");
        // TovraDiscrete, Sarnik and Quillon stop at 5 configurations and Rodel at 10. Each row is
        // run at the limit and at one below it.
        QTest::newRow("two channels, unnamed: 5") << int(Model::TovraDiscrete) << 5;
        QTest::newRow("two channels, named: 10") << int(Model::Rodel) << 10;
        QTest::newRow("one channel, named: 5") << int(Model::Sarnik) << 5;
        QTest::newRow("one channel, unnamed: 5") << int(Model::Quillon) << 5;
    }
    void deviceLimit()
    {
        QFETCH(int, model);
        QFETCH(int, limit);
        // Both counts run in one row, so the fixture is started at the top of each pass and
        // stopped at the bottom; cleanup runs only once, after the row.
        for (int count : {limit, limit - 1}) {
            f.start(1);
            QStringList names;
            for (int i = 0; i < count; ++i)
                names << QStringLiteral("N%1").arg(i);
            setUpDevice(Model(model), names, 0);
            QVERIFY(f.plugIn());
            // The device radios must match the seeded count before "+" is tried.
            QCOMPARE(sidebar()->deviceRadios().size(), count);
            DeviceWindowFixture::commands();
            ModalAnswers answers;
            CustomLineEdit* editor = openDeviceEditor();
            if (count == limit) {
                QVERIFY(!editor);
                QCOMPARE(answers.asked.size(), 1);
                QCOMPARE(answers.asked[0].text,
                         QStringLiteral("The maximum number of configurations has been reached"));
                QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
                QVERIFY(emulatorSettled());
                QCOMPARE(DeviceWindowFixture::commands(), QString());
            } else {
                QVERIFY(editor);
                QCOMPARE(answers.asked.size(), 0);
                // The offer is "DevConfig" followed by one more than the listed count: one below
                // Rodel's limit of 10 there are nine configurations, so DevConfig10.
                QCOMPARE(editor->text(), QStringLiteral("DevConfig%1").arg(limit));
                QVERIFY(!sidebar()->ui->PButton_Add_2->isEnabled());
            }
            f.stop();
        }
    }

    // A commit: the mask where the family asks, the previous configuration
    // stored, the switch to the new slot, then its block; the new radio is
    // selected and the device keeps what the sidebar lists.
    void newDeviceConfiguration_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // Named two-channel models prefix the radio with "EQ" and the slot plus one, and double
        // "&" in the radio text. config_name keeps the single "&".
        QTest::newRow("two channels, named") << int(Model::Rodel) << "Dev&One"
                                             << "1112:0 110f:0 1110*74 110e:2 batch 110b*74"
                                             << "EQ3:Dev&&One"
                                             << "Dev&One";
        // An empty "typed" keeps the offer DevConfig3, which, as an unnamed family, appears
        // without a prefix.
        QTest::newRow("two channels, unnamed") << int(Model::TovraDiscrete) << ""
                                               << "1112:0 110f:0 1110*74 110e:2 batch 110b*74"
                                               << "DevConfig3"
                                               << "DevConfig3";
        // "A" is already on the device, so the one-channel named family stores A(1), shown as
        // EQ3:A(1). The one-channel rows expect no leading mask frame and the shorter block count.
        QTest::newRow("one channel, named") << int(Model::Sarnik) << "A"
                                            << "110f:0 1110*39 110e:2 batch 110b*39"
                                            << "EQ3:A(1)"
                                            << "A(1)";
        // "Q" does not clash, and this family shows it as is, with no "EQ" prefix.
        QTest::newRow("one channel, unnamed") << int(Model::Quillon) << "Q"
                                              << "110f:0 1110*39 110e:2 batch 110b*39"
                                              << "Q"
                                              << "Q";
    }
    void newDeviceConfiguration()
    {
        QFETCH(int, model);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        f.start(1);
        setUpDevice(Model(model), {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        // Device configurations are numbered from 100, so slot 0 after plug-in is
        // selectedConfigIndex 100.
        QCOMPARE(selectedConfigIndex, 100);
        // The gain is edited before the editor opens, so the new slot must be created from the
        // current tables; its band 1 gain of 2.5 is checked below.
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("2.5"));
        QVERIFY(emulatorSettled());
        // Drains the frames of the plug-in and of the edit, so that "frames" is compared only with
        // what the commit sent.
        DeviceWindowFixture::commands();

        CustomLineEdit* editor = openDeviceEditor();
        QVERIFY(editor);
        // Two device configurations give the offer DevConfig3.
        QCOMPARE(editor->text(), QStringLiteral("DevConfig3"));
        if (!typed.isEmpty()) {
            editor->clear();
            QTest::keyClicks(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(emulatorSettled());

        QTEST(DeviceWindowFixture::commands(), "frames");
        CustomRadioButtonDevice* radio = f.deviceRadio(2);
        QVERIFY(radio);
        QTEST(radio->text(), "text");
        QVERIFY(radio->isChecked());
        // The new slot 2 is selected as index 102, and the emulator's current configuration also
        // moves to 2.
        QCOMPARE(selectedConfigIndex, 102);
        QCOMPARE(deviceConfigs[2]->config_name, name);
        QCOMPARE(deviceConfigs[2]->bands[1]->gain, 2.5);
        for (int k = 0; k < BandTableSize; ++k)
            QCOMPARE(EQ_L[k], deviceConfigs[2]->bands[k]);
        QCOMPARE(device_config_count, 3);
        QCOMPARE(f.emu().currentConfig(), 2);
        // Both helpers return an empty string when the sidebar, or the panel's first channel,
        // agrees with what the emulator holds.
        QCOMPARE(differences(sidebar()), QString());
        QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
        QVERIFY(editorsIn(sidebar()->ui->verticalLayout_2).isEmpty());
    }

    // Two editors opened just below the limit (possible while the window is
    // not the active one: opening the second does not name the first): the
    // second commit finds no room and says so; nothing is made or sent for it.
    void theLimitIsCheckedAgainAtTheCommit()
    {
        f.start(1);
        // TovraDiscrete stops at 5, so with four listed configurations only one more fits.
        setUpDevice(Model::TovraDiscrete, {"A", "B", "C", "D"}, 0);
        QVERIFY(f.plugIn());
        // Another window takes activation, so opening a second editor leaves the first one
        // uncommitted.
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        // The slot is called directly and a second editor is opened, giving two editors at once.
        sidebar()->on_PButton_Add_2_clicked();
        sidebar()->Device_Radio_Config_Input(0);
        const QList<CustomLineEdit*> editors = editorsIn(sidebar()->ui->verticalLayout_2);
        QCOMPARE(editors.size(), 2);
        // The first commit takes the fifth and last slot, so the count reaches 5.
        QTest::keyClick(editors.first(), Qt::Key_Return);
        QVERIFY(emulatorSettled());
        QCOMPARE(device_config_count, 5);
        DeviceWindowFixture::commands();
        const QStringList texts = f.deviceRadioTexts();

        ModalAnswers answers;
        // The second commit happens with no room left: the reminder appears, and the log, the
        // radios and the count must stay as the first commit left them.
        QTest::keyClick(editors.last(), Qt::Key_Return);
        QVERIFY(emulatorSettled());
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text,
                 QStringLiteral("The maximum number of configurations has been reached"));
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QCOMPARE(f.deviceRadioTexts(), texts);
        QCOMPARE(texts.size(), 5);
        QCOMPARE(device_config_count, 5);
        // The selection stays on index 104, the slot made by the first commit.
        QCOMPARE(selectedConfigIndex, 104);
        QCOMPARE(differences(sidebar()), QString());
    }

    // The device pulled out while its editor is open: the commit makes nothing
    // and says so; the button can be used again.
    void theDeviceGoesWhileItsEditorIsOpen()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        CustomLineEdit* editor = openDeviceEditor();
        QVERIFY(editor);
        // The device goes after the editor opened but before the commit, so the commit itself must
        // notice that it is missing.
        QVERIFY(f.pullOut());
        ModalAnswers answers;
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text, QStringLiteral("Machine not connected"));
        // Pulling the device out empties both the radios and the device count.
        QCOMPARE(sidebar()->deviceRadios().size(), 0);
        QCOMPARE(device_config_count, 0);
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
    }

    // A filter import into a new device configuration: the editor, the new
    // slot as for "+", then the file's filters stored into it.
    void importIntoANewDeviceConfiguration()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        // The filter text goes into a "user" directory under the current one. The chooser is then
        // answered with its absolute path and the message box with Ok.
        QDir().mkpath(QStringLiteral("user"));
        writeBytes(QStringLiteral("user/eq.txt"),
                   QByteArray("Preamp: -4 dB\n"
                              "Filter 1: ON PK Fc 105 Hz Gain 3.5 dB Q 1.41\n"));
        QSignalSpy finished(sidebar(), &Workspace::workspace_finish);
        ModalAnswers answers;
        answers.answerFile(QDir::current().absoluteFilePath(QStringLiteral("user/eq.txt")));
        answers.clickButton(QMessageBox::Ok);
        // The import is started from the main window's import menu, not from "+".
        MainWindowTestAccess::importMenu(*f.w)->actions().at(MainWindow::ImportFiltersEntry)->trigger();
        const QList<CustomLineEdit*> editors = editorsIn(sidebar()->ui->verticalLayout_2);
        QCOMPARE(editors.size(), 1);
        // The import opens the same kind of editor: one existing configuration gives DevConfig2.
        QCOMPARE(editors.first()->text(), QStringLiteral("DevConfig2"));
        // Unlike the "+" path checked in newLocalConfiguration, the import leaves the User Config
        // "+" enabled while its editor is open.
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
        QTest::keyClick(editors.first(), Qt::Key_Return);
        QVERIFY(emulatorSettled());

        // workspace_finish must be emitted once for the whole import.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(selectedConfigIndex, 101);
        // The filter at 105 Hz lands in band 1 of slot 1, and the "Preamp: -4 dB" line becomes the
        // gain of entry 0.
        QCOMPARE(deviceConfigs[1]->bands[1]->center_frequency, 105);
        QCOMPARE(deviceConfigs[1]->bands[0]->gain, -4.0);
        QCOMPARE(f.emu().storedConfigCount(), 2);
        QCOMPARE(differences(sidebar()), QString());
        QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
    }

    // On a three-slot model the import finds the slots full and says so; no chooser.
    void importOnAThreeSlotModelAtItsLimit()
    {
        f.start(1);
        // Lunet with three configurations is already full.
        setUpDevice(Model::Lunet, {"U1", "U2", "U3"}, 0);
        QVERIFY(f.plugIn());
        QDir().mkpath(QStringLiteral("user"));
        writeBytes(QStringLiteral("user/eq.txt"),
                   QByteArray("Filter 1: ON PK Fc 105 Hz Gain 3.5 dB Q 1.41\n"));
        ModalAnswers answers;
        answers.answerFile(QDir::current().absoluteFilePath(QStringLiteral("user/eq.txt")));
        answers.clickButton(QMessageBox::Ok);
        MainWindowTestAccess::importMenu(*f.w)->actions().at(MainWindow::ImportFiltersEntry)->trigger();
        // Two dialogs are recorded, and the reminder is the second one.
        QCOMPARE(answers.asked.size(), 2);
        QCOMPARE(answers.asked[1].title, QStringLiteral("Remind"));
        QCOMPARE(answers.asked[1].text,
                 QStringLiteral("The maximum number of configurations has been reached"));
        // No name editor may open when the slots are full.
        QVERIFY(editorsIn(sidebar()->ui->verticalLayout_2).isEmpty());
    }
};

QTEST_MAIN(tst_addingconfigs)
#include "tst_addingconfigs.moc"
