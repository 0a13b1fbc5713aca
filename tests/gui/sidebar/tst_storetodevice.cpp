/*
 * Tests "Store to device" on local rows, along with the user-slot chooser shown by three-slot
 * models. start() writes three local rows into both files and sets up the emulated device.
 * storeToDevice() queues the English menu entry and right-clicks a row. answerChooser() builds a
 * ModalAnswers handler that records the chooser's texts and then clicks a slot, cancels, closes or
 * presses Escape. For models without the chooser, an inline editor in verticalLayout_2 appears and
 * its commit sends the copy. The checks cover the command log, the new or overwritten slot, the
 * selection, both host stores and the emulator's copy.
 */
#include "core/presets/LocalConfigFiles.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/sidebar/CustomDialog.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/PanelAndDevice.h"
#include "support/SidebarAndDevice.h"
#include "support/TestFiles.h"

#include <QKeyEvent>
#include <QLabel>

using namespace kvemu;
using namespace SidebarAndDevice;

namespace {

// One shown chooser: its title, its question and the button texts in the order button1, button2,
// button3, Cancel.
struct ChooserSeen
{
    QString title;
    QString question;
    QStringList buttons;
};

// Answers the chooser: "config 1".."config 3" by index 0..2, or "cancel",
// "close" (the title bar's button) or "escape"; records what it showed.
std::function<int(QDialog*)> answerChooser(const QString& answer, QList<ChooserSeen>* seen)
{
    // Any dialog that is not a CustomDialog is rejected unrecorded, which leaves `seen` short and
    // makes the size checks fail.
    return [answer, seen](QDialog* d) {
        auto* chooser = qobject_cast<CustomDialog*>(d);
        if (!chooser)
            return int(QDialog::Rejected);
        // Recorded before answering, so the texts are the ones the user would see.
        seen->append({chooser->windowTitle(),
                      chooser->questionLabel->text(),
                      {chooser->button1->text(), chooser->button2->text(), chooser->button3->text(),
                       chooser->cancelButton->text()}});
        QPushButton* slotButtons[] = {chooser->button1, chooser->button2, chooser->button3};
        if (answer == QLatin1String("cancel")) {
            QTest::mouseClick(chooser->cancelButton, Qt::LeftButton);
        } else if (answer == QLatin1String("close")) {
            // close() stands for the title bar's button; it ends the dialog without choosing a
            // slot.
            chooser->close();
        } else if (answer == QLatin1String("escape")) {
            QTest::keyClick(chooser, Qt::Key_Escape);
        } else {
            // The answer is a slot index as a string, as chooser() passes QString::number(slot);
            // for example "1" clicks button2, "config 2".
            QTest::mouseClick(slotButtons[answer.toInt()], Qt::LeftButton);
        }
        // The result as set by the click, close or key.
        return chooser->result();
    };
}

} // namespace

// "Store to device" on a local radio, and the user-slot chooser of the
// three-slot models.
class tst_storetodevice : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    Workspace* sidebar() const { return f.sidebar(); }

    // Local rows Default, Warm, Bright (band 1 at 1000, 1001, 1002 Hz), then the device.
    void start(Model model, const QStringList& deviceNames, int language = 1)
    {
        const QStringList local{"Default", "Warm", "Bright"};
        f.start(language, {{eqConfigFilePath, localFile(local)}, {eqConfigFilePath_R, localFile(local)}});
        // The device starts with slot 0 selected; each test plugs it in afterwards when it needs
        // one.
        setUpDevice(model, deviceNames, 0);
    }

    void storeToDevice(int row, ModalAnswers& answers)
    {
        // The entry text is English only, so these tests use storeToDevice() only when language 1
        // is set.
        answers.chooseMenuEntry(QStringLiteral("Store to device"));
        rightClick(sidebar()->localRadios().at(row));
    }

private slots:
    void cleanup() { f.stop(); }

    // Every family: the editor offers the next slot's name; its commit sends
    // the mask where the family asks and the block of the right-clicked row,
    // then switches the device to it. The new radio is selected.
    void copyIntoANewSlot_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("text");
        // The expected log differs by family. Two-channel rows start with a mask command and carry
        // 74 block words, while one-channel rows carry 39. All rows end by switching to slot 2 and
        // a batch.
        QTest::newRow("two channels, named") << int(Model::Rodel) << "A"
                                             << "1112:0 110b*74 110e:2 batch"
                                             << "EQ3:A(1)";
        // An unnamed two-channel model shows the typed name with no prefix.
        QTest::newRow("two channels, unnamed") << int(Model::TovraDiscrete) << "Copy"
                                               << "1112:0 110b*74 110e:2 batch"
                                               << "Copy";
        // "Default" is a local name but not a device name, so it is kept as is and gets the "EQ3:"
        // prefix.
        QTest::newRow("one channel, named") << int(Model::Sarnik) << "Default"
                                            << "110b*39 110e:2 batch"
                                            << "EQ3:Default";
        // "A" is already on the device, so the new unnamed slot shows "A(1)".
        QTest::newRow("one channel, unnamed") << int(Model::Quillon) << "A"
                                              << "110b*39 110e:2 batch"
                                              << "A(1)";
    }
    void copyIntoANewSlot()
    {
        QFETCH(int, model);
        QFETCH(QString, typed);
        start(Model(model), {"A", "B"});
        QVERIFY(f.plugIn());
        // a local configuration selected, another one copied
        QTest::mouseClick(sidebar()->localRadios().at(2), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        storeToDevice(1, answers);
        const QList<CustomLineEdit*> editors = editorsIn(sidebar()->ui->verticalLayout_2);
        QCOMPARE(editors.size(), 1);
        // With two device configurations, the editor offers the third slot's default name.
        QCOMPARE(editors.first()->text(), QStringLiteral("DevConfig3"));
        // Both add buttons stay enabled while the editor is open.
        QVERIFY(sidebar()->ui->PButton_Add->isEnabled());
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
        editors.first()->clear();
        QTest::keyClicks(editors.first(), typed);
        QTest::keyClick(editors.first(), Qt::Key_Return);
        QVERIFY(emulatorSettled());

        QTEST(DeviceWindowFixture::commands(), "frames");
        CustomRadioButtonDevice* radio = f.deviceRadio(2);
        QVERIFY(radio);
        QTEST(radio->text(), "text");
        QVERIFY(radio->isChecked());
        // The new slot 2 is selected, recorded here as 102.
        QCOMPARE(selectedConfigIndex, 102);
        // Differs from the "xxxx" that anEmptyNameCopiesNothing sees while a local row is
        // selected.
        QCOMPARE(biaozhi_name, QStringLiteral("yyyy"));
        // 1001 is row 1's ("Warm") band-1 frequency, which shows that the right-clicked row was
        // copied rather than the selected row 2 (1002).
        QCOMPARE(deviceConfigs[2]->bands[1]->center_frequency, 1001);
        QCOMPARE(device_config_count, 3);
        QCOMPARE(differences(sidebar()), QString());
        QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
    }

    // An empty name copies nothing, and the selected local configuration
    // stays the active kind.
    void anEmptyNameCopiesNothing()
    {
        start(Model::Rodel, {"A", "B"});
        QVERIFY(f.plugIn());
        QTest::mouseClick(sidebar()->localRadios().at(1), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        storeToDevice(1, answers);
        CustomLineEdit* editor = editorsIn(sidebar()->ui->verticalLayout_2).value(0);
        QVERIFY(editor);
        // Opening the editor alone does not change the value, so the commit is what the later
        // check tests.
        QCOMPARE(biaozhi_name, QStringLiteral("xxxx"));
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QCOMPARE(biaozhi_name, QStringLiteral("xxxx"));
        QCOMPARE(sidebar()->deviceRadios().size(), 2);
        // The local row 1 stays selected after the empty commit.
        QCOMPARE(selectedConfigIndex, 1);
        QVERIFY(editorsIn(sidebar()->ui->verticalLayout_2).isEmpty());
    }

    // The copied row removed while its editor is open: nothing is copied in its place.
    void theCopiedRowGoesWhileItsEditorIsOpen()
    {
        start(Model::Rodel, {"A"});
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        storeToDevice(2, answers);
        CustomLineEdit* editor = editorsIn(sidebar()->ui->verticalLayout_2).value(0);
        QVERIFY(editor);
        // Removes the row whose copy is pending while its editor is still open.
        sidebar()->Local_Radio_Remove(2);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(emulatorSettled());
        // No block word was sent for the removed row.
        QVERIFY(!DeviceWindowFixture::commands().contains(QStringLiteral("110b")));
        QCOMPARE(sidebar()->deviceRadios().size(), 1);
    }

    // Without a device: the reminder; on a full device of another kind: the
    // limit reminder; nothing is copied.
    void refusals_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<QString>("text");
        QTest::newRow("no device") << false << "Machine not connected";
        QTest::newRow("full device") << true << "The maximum number of configurations has been reached";
    }
    void refusals()
    {
        QFETCH(bool, plugged);
        // Five names fill the device, so the "full device" row hits the limit; without plugIn, the
        // "no device" row hits the connection reminder.
        start(Model::Quillon, {"A", "B", "C", "D", "E"});
        if (plugged)
            QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        storeToDevice(0, answers);
        // Exactly one message box is shown, and the test answers it.
        QCOMPARE(answers.asked.size(), 1);
        QTEST(answers.asked[0].text, "text");
        QVERIFY(editorsIn(sidebar()->ui->verticalLayout_2).isEmpty());
        // Waits for the emulator only when one is plugged in.
        if (plugged)
            QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QString());
    }

    // The three-slot models: "Store to device" and "+" open the chooser; a
    // slot takes the selected configuration's bands, the device is told the
    // slot and the mask, and the sidebar and the selection stay as they were.
    void chooser_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("frames");
        // The first command carries the chosen slot index. The second one's value changes with
        // slot and channel mode, as the rows list.
        QTest::newRow("Pavis, config 2, L/R") << int(Model::Pavis) << "store"
                                              << "L/R" << 1 << "1119:1 1112:2 batch";
        QTest::newRow("Pavis, config 2, L+R") << int(Model::Pavis) << "store"
                                              << "L+R" << 1 << "1119:1 1112:0 batch";
        // "+" on the device list opens the same chooser.
        QTest::newRow("Lunet, config 1, +") << int(Model::Lunet) << "add"
                                            << "L/R" << 0 << "1119:0 1112:1 batch";
        QTest::newRow("Lunet, config 3") << int(Model::Lunet) << "store"
                                         << "L/R" << 2 << "1119:2 1112:4 batch";
    }
    void chooser()
    {
        QFETCH(int, model);
        QFETCH(QString, from);
        QFETCH(QString, mode);
        QFETCH(int, slot);
        start(Model(model), {"U1", "U2", "U3"});
        QVERIFY(f.plugIn());
        // Selects local row 2 ("Bright", band 1 at 1002 Hz), whose bands the chooser copies.
        QTest::mouseClick(sidebar()->localRadios().at(2), Qt::LeftButton);
        {
            // "L+R" asks before the right channel's values go
            ModalAnswers question;
            // This answer lives only inside the block, so it accepts the mode question and cannot
            // answer the chooser later on. Index 0 is L+R and index 1 is L/R.
            question.clickButton(QMessageBox::Yes);
            MainWindowTestAccess::channelModeCombo(*f.w)->setCurrentIndex(mode == QLatin1String("L+R") ? 0
                                                                                                       : 1);
        }
        QCoreApplication::processEvents();
        QVERIFY(emulatorSettled());
        // The device labels are kept to show that a chooser copy changes no names.
        const QStringList texts = f.deviceRadioTexts();
        DeviceWindowFixture::commands();

        ModalAnswers answers;
        QList<ChooserSeen> seen;
        answers.answerDialog(answerChooser(QString::number(slot), &seen));
        if (from == QLatin1String("store"))
            storeToDevice(0, answers);
        else
            QTest::mouseClick(sidebar()->ui->PButton_Add_2, Qt::LeftButton);
        QVERIFY(emulatorSettled());

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, QStringLiteral("Kovalin"));
        QCOMPARE(seen[0].question, QStringLiteral("Please select which user configuration to import"));
        QCOMPARE(seen[0].buttons, (QStringList{"config 1", "config 2", "config 3", "Cancel"}));
        QTEST(DeviceWindowFixture::commands(), "frames");
        // The selection stays on local row 2 after the copy.
        QCOMPARE(selectedConfigIndex, 2);
        QVERIFY(sidebar()->localRadios().at(2)->isChecked());
        QCOMPARE(f.deviceRadioTexts(), texts);
        QCOMPARE(device_config_count, 3);
        QVERIFY(editorsIn(sidebar()->ui->verticalLayout_2).isEmpty());
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
        // the selected row's bands, on the host and on the device
        QCOMPARE(deviceConfigs[slot]->bands[1]->center_frequency, 1002);
        // The slot keeps its own name "U<slot+1>"; only the bands are copied.
        QCOMPARE(deviceConfigs[slot]->config_name, QStringLiteral("U%1").arg(slot + 1));
        QCOMPARE(differences(sidebar()), QString());
        QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
    }

    // Cancel, the title bar's close button and Escape choose nothing, also
    // right after "config 3" was chosen.
    void chooserCancelled_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close button") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void chooserCancelled()
    {
        QFETCH(QString, answer);
        start(Model::Lunet, {"U1", "U2", "U3"});
        QVERIFY(f.plugIn());
        QTest::mouseClick(sidebar()->localRadios().at(1), Qt::LeftButton);
        ModalAnswers answers;
        QList<ChooserSeen> seen;
        // First a real choice of slot index 2 ("config 3") so that the cancel below follows a
        // successful pick.
        answers.answerDialog(answerChooser(QStringLiteral("2"), &seen));
        storeToDevice(0, answers);
        QVERIFY(emulatorSettled());
        DeviceWindowFixture::commands();
        // Copies the pointers so that any replaced EqConfig object would be detected, not just
        // changed values.
        EqConfig* before[DeviceConfigCapacity];
        std::copy(std::begin(deviceConfigs), std::end(deviceConfigs), before);
        const auto stored = f.emu().storedConfigs();

        // Replaces the earlier handler for the second chooser.
        answers.answerDialog(answerChooser(answer, &seen));
        QTest::mouseClick(sidebar()->ui->PButton_Add_2, Qt::LeftButton);
        QVERIFY(emulatorSettled());
        QCOMPARE(seen.size(), 2);
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QVERIFY(std::equal(std::begin(deviceConfigs), std::end(deviceConfigs), before));
        QCOMPARE(f.emu().storedConfigs(), stored);
        // The earlier choice of 2 must not remain as chosenSlot after a cancelled chooser.
        QCOMPARE(sidebar()->userSlotChooser->chosenSlot, int(CustomDialog::NoSlot));
        QVERIFY(sidebar()->ui->PButton_Add_2->isEnabled());
    }

    // Edits after a chooser copy go on into the selected configuration and
    // are saved with it: a local row to its files, a user slot to the device.
    void editsAfterACopyAreSaved_data()
    {
        QTest::addColumn<bool>("deviceSelected");
        QTest::newRow("local row selected") << false;
        QTest::newRow("the overwritten slot selected") << true;
    }
    void editsAfterACopyAreSaved()
    {
        QFETCH(bool, deviceSelected);
        start(Model::Pavis, {"U1", "U2", "U3"});
        QVERIFY(f.plugIn());
        // Selects either user slot 1, the one about to be overwritten, or local row 2.
        if (deviceSelected)
            QTest::mouseClick(f.deviceRadio(1), Qt::LeftButton);
        else
            QTest::mouseClick(sidebar()->localRadios().at(2), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        const int selected = selectedConfigIndex;
        ModalAnswers answers;
        QList<ChooserSeen> seen;
        answers.answerDialog(answerChooser(QStringLiteral("1"), &seen));
        QTest::mouseClick(sidebar()->ui->PButton_Add_2, Qt::LeftButton);
        QVERIFY(emulatorSettled());
        // The gain slot 1 holds after the copy, for the local case's check.
        const double copied = deviceConfigs[1]->bands[1]->gain;

        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("-5.5"));
        f.w->timeoutSlot(); // the idle save
        QVERIFY(emulatorSettled());
        QCOMPARE(selectedConfigIndex, selected);
        if (deviceSelected) {
            QCOMPARE(deviceConfigs[1]->bands[1]->gain, -5.5);
            QCOMPARE(differences(sidebar()), QString());
        } else {
            QCOMPARE(localConfigs[2]->bands[1]->gain, -5.5);
            // Reads the left file as a JSON array; in row 2's "eq_1" string, the fourth
            // space-separated field must read -5.5.
            const QJsonArray left = QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array();
            QCOMPARE(left.at(2).toObject().value("eq_1").toString().split(' ').value(3),
                     QStringLiteral("-5.5"));
            // the user slot keeps the copy it was given
            QCOMPARE(deviceConfigs[1]->bands[1]->gain, copied);
        }
    }

    // The chooser's texts follow the language; another value keeps them.
    void chooserTexts()
    {
        // Language 0 without a device; the chooser already exists after start.
        start(Model::Lunet, {"U1", "U2", "U3"}, 0);
        CustomDialog* chooser = sidebar()->userSlotChooser;
        QVERIFY(chooser);
        QCOMPARE(chooser->questionLabel->text(), QString::fromUtf8("请选择导入哪一个用户配置"));
        QCOMPARE(chooser->button2->text(), QString::fromUtf8("配置2"));
        QCOMPARE(chooser->cancelButton->text(), QString::fromUtf8("取消"));
        // Switching the settings window's language combo to 1 relabels the chooser in English.
        settingsWindow->ui->comboBox->setCurrentIndex(1);
        QCOMPARE(chooser->button3->text(), QStringLiteral("config 3"));
        QCOMPARE(chooser->cancelButton->text(), QStringLiteral("Cancel"));
        // A value of 2 leaves the English texts in place.
        chooser->Language_Change_CustomDialog(2);
        QCOMPARE(chooser->button1->text(), QStringLiteral("config 1"));
    }
};

QTEST_MAIN(tst_storetodevice)
#include "tst_storetodevice.moc"
