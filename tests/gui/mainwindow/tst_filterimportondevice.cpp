#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/EmulatorSettle.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/PanelAndDevice.h"
#include "support/TestFiles.h"

#include "core/model/ConfigStores.h"
#include "core/model/ValueEncodings.h"
#include "gui/sidebar/Workspace.h"

#include <QStatusBar>

using namespace kvemu;

namespace {

// The first model of the device table whose gains count in the given unit
// and that keeps named configurations (an import into its current one is
// never refused as a built-in preset).
Model modelWithUnit(bool tenthDb, bool twoChannels)
{
    for (const ModelInfo& m : modelTable()) {
        if (m.model != Model::Unknown && !m.identifiesBy2 && m.namedConfigs && m.tenthDb == tenthDb &&
            m.twoChannel == twoChannels)
            return m.model;
    }
    return Model::Unknown;
}

} // namespace

// Filter files imported on a connected device, through the window's menu and
// its question, by both roads: into the current configuration ("Yes") and
// into a new one ("New Configuration"). What the user is told names what was
// changed on the way, by the file's own words.
class tst_filterimportondevice : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    // A fresh window on a device of the model with two stored configurations
    // (a slot is free for a new one), its current configuration slot 1.
    bool startWith(Model model, int language = 1)
    {
        f.start(language);
        f.emu().setModel(model);
        const ModelInfo& info = modelInfo(model);
        f.emu().setStoredConfigs(
            {EmulatedDevice::defaultStoredConfig(0, info.tenthDb).toWords(info.twoChannel),
             EmulatedDevice::defaultStoredConfig(1, info.tenthDb).toWords(info.twoChannel)});
        f.emu().setCurrentConfig(1);
        if (!f.plugIn())
            return false;
        return selectedConfigIndex == DeviceSelectionBase + 1;
    }

    // Imports `text` by a road: "current" answers Yes, "new" New Configuration
    // and takes the name the sidebar proposes. The message after the import
    // is answered with OK.
    bool importByRoad(const QByteArray& text, const QString& road, ModalAnswers& answers)
    {
        answers.answerFile(userFile("eq.txt", text));
        answers.clickButton(road == QLatin1String("new") ? QMessageBox::Ok : QMessageBox::Yes);
        answers.clickButton(QMessageBox::Ok);
        MainWindowTestAccess::importMenu(*f.w)->actions().at(MainWindow::ImportFiltersEntry)->trigger();
        if (road == QLatin1String("new")) {
            const QList<CustomLineEdit*> editors = f.sidebar()->findChildren<CustomLineEdit*>();
            if (editors.size() != 1)
                return false;
            QTest::keyClick(editors.first(), Qt::Key_Return);
        }
        return emulatorSettled();
    }

    // What the user was told after the question: the message box's text, or
    // the status bar's when no box came.
    QString told(const ModalAnswers& answers) const
    {
        if (answers.asked.size() >= 2)
            return answers.asked[1].text;
        return MainWindowTestAccess::ui(*f.w)->statusbar->currentMessage();
    }

private slots:
    void init() {}
    void cleanup() { f.stop(); }

    void theDeviceTableHasTheModels()
    {
        QVERIFY(modelWithUnit(false, false) != Model::Unknown);
        QVERIFY(modelWithUnit(true, true) != Model::Unknown);
    }

    // Values the device cannot hold as written are rounded to its steps, and
    // the message says so in one line with the steps: the status bar's line,
    // or a line of the box when there is more to tell. A file whose values
    // the device holds as written gets the count alone.
    void roundingIsSaid_data()
    {
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("gains");
        QTest::addColumn<QList<int>>("frequencies");
        const QByteArray gains = "Filter 1: ON PK Fc 100 Hz Gain 6.1 dB Q 1\n"
                                 "Filter 2: ON PK Fc 200 Hz Gain -4.7 dB Q 1\n";
        const QByteArray frequency = "Filter 1: ON PK Fc 48.75 Hz Gain 6 dB Q 1\n"
                                     "Filter 2: ON PK Fc 200 Hz Gain -4.5 dB Q 1\n";
        const QByteArray both = "Filter 1: ON PK Fc 48.75 Hz Gain 6.1 dB Q 1\n"
                                "Filter 2: ON PK Fc 200 Hz Gain -4.7 dB Q 1\n";
        const QByteArray withLimit = "Filter 1: ON PK Fc 48.75 Hz Gain 6.1 dB Q 1\n"
                                     "Filter 2: ON PK Fc 200 Hz Gain -4.7 dB Q 30\n";
        const QByteArray hundredths = "Filter 1: ON PK Fc 100 Hz Gain 6.13 dB Q 1\n"
                                      "Filter 2: ON PK Fc 200 Hz Gain -4.7 dB Q 1\n";
        const QByteArray asWritten = "Filter 1: ON PK Fc 100 Hz Gain 6 dB Q 1\n"
                                     "Filter 2: ON PK Fc 200.0 Hz Gain -4.5 dB Q 1\n";
        const QString count = QStringLiteral("2 filters read.");
        const QList<double> halves{6.0, -4.5};
        for (const char* road : {"current", "new"}) {
            const QString r = QString::fromLatin1(road);
            QTest::newRow(qPrintable("half dB, gains, " + r))
                << false << 1 << r << gains << false
                << count + " Rounded to the device's steps: gains to 0.5 dB." << halves
                << QList<int>{100, 200};
            QTest::newRow(qPrintable("half dB, a frequency, " + r))
                << false << 1 << r << frequency << false
                << count + " Rounded to the device's steps: frequencies to 1 Hz." << halves
                << QList<int>{49, 200};
            QTest::newRow(qPrintable("half dB, both, " + r))
                << false << 1 << r << both << false
                << count + " Rounded to the device's steps: gains to 0.5 dB, frequencies to 1 Hz." << halves
                << QList<int>{49, 200};
            QTest::newRow(qPrintable("half dB, both, Chinese, " + r))
                << false << 0 << r << both << false
                << QStringLiteral("已读取 2 个滤波器。已按设备的步进取整：增益到 0.5 dB，频率到 1 Hz。")
                << halves << QList<int>{49, 200};
            QTest::newRow(qPrintable("half dB, both and a Q above the knob, " + r))
                << false << 1 << r << withLimit << true
                << count + "\nRounded to the device's steps: gains to 0.5 dB, frequencies to 1 Hz.\n"
                           "Values the device plays otherwise than written:\n"
                           "Filter 2 (line 2): Q 30 played as 15"
                << halves << QList<int>{49, 200};
            QTest::newRow(qPrintable("half dB, as written, " + r))
                << false << 1 << r << asWritten << false << count << halves << QList<int>{100, 200};
            QTest::newRow(qPrintable("tenth dB, hundredths, " + r))
                << true << 1 << r << hundredths << false
                << count + " Rounded to the device's steps: gains to 0.1 dB." << QList<double>{6.1, -4.7}
                << QList<int>{100, 200};
            QTest::newRow(qPrintable("tenth dB, tenths, " + r))
                << true << 1 << r << gains << false << count << QList<double>{6.1, -4.7}
                << QList<int>{100, 200};
        }
    }
    void roundingIsSaid()
    {
        QFETCH(bool, tenthDb);
        QFETCH(int, language);
        QFETCH(QString, road);
        QFETCH(QByteArray, text);
        QFETCH(bool, box);
        QFETCH(QString, message);
        QFETCH(QList<double>, gains);
        QFETCH(QList<int>, frequencies);
        const Model model = modelWithUnit(tenthDb, tenthDb);
        QVERIFY(startWith(model, language));
        QCOMPARE(gainInTenthDb, tenthDb);
        if (tenthDb)
            QCOMPARE(MainWindowTestAccess::channelModeCombo(*f.w)->currentText(), QStringLiteral("L+R"));

        ModalAnswers answers;
        QVERIFY(importByRoad(text, road, answers));
        QCOMPARE(answers.asked.size(), box ? 2 : 1);
        QCOMPARE(told(answers), message);
        // the table, the rows and the device hold what the message says
        for (int i = 0; i < gains.size(); ++i) {
            const int band = i + 1;
            QCOMPARE(EQ_L[band]->gain, gains[i]);
            QCOMPARE(EQ_L[band]->center_frequency, frequencies[i]);
        }
        QVERIFY2(PanelAndDevice::differences(f.w.get(), 1).isEmpty(),
                 qPrintable(PanelAndDevice::differences(f.w.get(), 1)));
    }

    // An OFF line is a switched-off filter with its own values, by both
    // roads and on every channel the import fills: the band takes its type,
    // frequency, gain and Q, the device holds them, and switched on again the
    // band plays them.
    void offLinesTakeTheirValues_data()
    {
        QTest::addColumn<bool>("twoChannels");
        QTest::addColumn<QString>("side"); // "L+R", or "R" for the right side of "L/R"
        QTest::addColumn<QString>("road");
        for (const char* road : {"current", "new"}) {
            const QString r = QString::fromLatin1(road);
            QTest::newRow(qPrintable("one channel, " + r)) << false << "L+R" << r;
            QTest::newRow(qPrintable("two channels, L+R, " + r)) << true << "L+R" << r;
            QTest::newRow(qPrintable("two channels, right side, " + r)) << true << "R" << r;
        }
    }
    void offLinesTakeTheirValues()
    {
        QFETCH(bool, twoChannels);
        QFETCH(QString, side);
        QFETCH(QString, road);
        const bool right = side == QLatin1String("R");
        f.start(1);
        f.emu().setModel(modelWithUnit(false, twoChannels));
        if (right)
            f.emu().setLrMask(0b10); // slot 1 stored in "L/R"
        const ModelInfo& info = modelInfo(f.emu().model());
        f.emu().setStoredConfigs({EmulatedDevice::defaultStoredConfig(0, false).toWords(info.twoChannel),
                                  EmulatedDevice::defaultStoredConfig(1, false).toWords(info.twoChannel)});
        f.emu().setCurrentConfig(1);
        QVERIFY(f.plugIn());
        QCOMPARE(selectedConfigIndex, DeviceSelectionBase + 1);
        if (right) {
            QCOMPARE(MainWindowTestAccess::channelModeCombo(*f.w)->currentText(), QStringLiteral("L/R"));
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            QVERIFY(emulatorSettled());
        }
        BandTable& table = right ? EQ_R : EQ_L;
        // the band to be filled by the OFF line has other values before
        *table[2] = BandRecord{1, FilterLowShelf, 3000, 2.5, 2.25};
        f.w->config_update_ui();
        QVERIFY(emulatorSettled());

        ModalAnswers answers;
        QVERIFY(importByRoad("Preamp: -4 dB\n"
                             "Filter 1: ON PK Fc 60 Hz Gain 3 dB Q 0.9\n"
                             "Filter 2: OFF HSC Fc 8000 Hz Gain -4.5 dB Q 2\n"
                             "Filter 3: OFF LP Fc 12000 Hz\n",
                             road, answers));
        QCOMPARE(describeBand(*table[1], false), QStringLiteral("1 1 60 3 0.9"));
        QCOMPARE(describeBand(*table[2], false), QStringLiteral("0 5 8000 -4.5 2"));
        QCOMPARE(describeBand(*table[3], false), QStringLiteral("0 2 12000 0 0.707"));
        const int slot = selectedConfigIndex - DeviceSelectionBase;
        QVERIFY(slot >= 0);
        const EqConfig* stored = right ? deviceConfigs_R[slot] : deviceConfigs[slot];
        QCOMPARE(describeBand(*stored->bands[2], false), QStringLiteral("0 5 8000 -4.5 2"));

        // the device holds them too, the band switched off, on each channel filled
        const auto played = f.emu().played();
        const auto held = [&played](int band, int channel) {
            QStringList values;
            for (int param = 1; param <= 5; ++param) {
                const auto it = played.find(code::bandRegister(band, param + (channel == 2 ? 5 : 0)));
                values << (it == played.end() ? QStringLiteral("none")
                                              : QString::number(int32_t(it->second)));
            }
            return values.join(' ');
        };
        // (a new configuration is filled on both channels)
        const bool newRoad = road == QLatin1String("new");
        QList<int> channels;
        if (!right || newRoad)
            channels << 1;
        if (twoChannels)
            channels << 2;
        for (int channel : channels) {
            QCOMPARE(held(2, channel), QStringLiteral("5 8000 -9 %1 0").arg(encodeQRegister(2.0)));
            QCOMPARE(held(3, channel), QStringLiteral("2 12000 0 %1 0").arg(encodeQRegister(0.707)));
        }

        // switched on, the band plays the file's values
        const BandRowWidgets row = MainWindowTestAccess::ui(*f.w)->bandRow(2);
        QVERIFY(row.row->isVisible());
        QVERIFY(!row.enableBox->isChecked());
        row.enableBox->click();
        QVERIFY(emulatorSettled());
        QCOMPARE(describeBand(*table[2], false), QStringLiteral("1 5 8000 -4.5 2"));
        QCOMPARE(row.freqEdit->text(), QStringLiteral("8000Hz"));
        QVERIFY2(PanelAndDevice::differences(f.w.get(), right ? 2 : 1).isEmpty(),
                 qPrintable(PanelAndDevice::differences(f.w.get(), right ? 2 : 1)));
    }

    // A value the file writes otherwise than it plays is named by the file's
    // own label, whatever band the filter fills; an unlabelled line by the
    // band it fills.
    void valuesAreNamedByTheFilesLabels_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("after an unnumbered line") << QByteArray("Filter: ON PK Fc 50 Hz Gain -6 dB Q 5\n"
                                                                "Filter 7: ON PK Fc 700 Hz Gain 2 dB Q 30\n")
                                                  << 1 << QStringList{"Filter 7 (line 2): Q 30 played as 15"};
        QTest::newRow("an unnumbered line named by its band")
            << QByteArray("Filter 1: ON PK Fc 50 Hz Gain -6 dB Q 5\n"
                          "ON PK Fc 700 Hz Gain 2 dB Q 30\n")
            << 1 << QStringList{"Filter 2 (line 2): Q 30 played as 15"};
        QTest::newRow("labels out of order")
            << QByteArray("Filter 3: ON PK Fc 25000 Hz Gain 2 dB Q 1\n"
                          "Filter  12: ON PK Fc 700 Hz Gain 20 dB Q 1\n")
            << 1
            << QStringList{"Filter 3 (line 1): Fc 25000 Hz played as 22000 Hz",
                           "Filter 12 (line 2): Gain 20 dB played as 12 dB"};
        QTest::newRow("after an unnumbered line, Chinese")
            << QByteArray("Filter: ON PK Fc 50 Hz Gain -6 dB Q 5\n"
                          "Filter 7: ON PK Fc 700 Hz Gain 2 dB Q 30\n")
            << 0 << QStringList{QStringLiteral("Filter 7（第 2 行）：Q 30 按 15 播放")};
        QTest::newRow("an unnumbered line, Chinese")
            << QByteArray("ON PK Fc 50 Hz Gain -6 dB Q 5\n"
                          "ON PK Fc 700 Hz Gain 2 dB Q 30\n")
            << 0 << QStringList{QStringLiteral("第 2 个滤波器（第 2 行）：Q 30 按 15 播放")};
        QByteArray eleven = "Filter: ON PK Fc 30 Hz Gain 1 dB Q 1\n";
        for (int i = 1; i <= 11; ++i)
            eleven += "Filter " + QByteArray::number(i) + ": ON PK Fc " + QByteArray::number(100 * i) +
                      " Hz Gain 1 dB Q 1\n";
        QTest::newRow("left out after an unnumbered line")
            << eleven << 1 << QStringList{"Left out: filters 10-11, the device has 10 bands."};
        QTest::newRow("left out after an unnumbered line, Chinese")
            << eleven << 0 << QStringList{QStringLiteral("未导入：Filter 10-11，设备只有 10 个频段。")};
    }
    void valuesAreNamedByTheFilesLabels()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, language);
        QFETCH(QStringList, named);
        for (const char* road : {"current", "new"}) {
            QVERIFY(startWith(modelWithUnit(false, false), language));
            ModalAnswers answers;
            QVERIFY(importByRoad(text, QString::fromLatin1(road), answers));
            QCOMPARE(answers.asked.size(), 2);
            for (const QString& name : named)
                QVERIFY2(answers.asked[1].text.contains(name),
                         qPrintable(road + (": " + answers.asked[1].text)));
            f.stop();
        }
    }
};

QTEST_MAIN(tst_filterimportondevice)
#include "tst_filterimportondevice.moc"
