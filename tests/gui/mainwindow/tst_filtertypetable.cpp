#include "support/BandWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/TestFiles.h"

#include "core/device/DeviceCommand.h"
#include "core/model/FilterMath.h"
#include "core/model/FilterTypeTable.h"

#include <QMenu>

#include <cmath>

// Every filter type against the paths that use it: the words a filter file
// names it by, read through the window's import and written back by its
// export; the code the device gets from the file and from a band row's type
// combo; its entry in both languages; whether its gain and Q can be edited;
// whether its curve follows gain and Q. Each row says what the type must do,
// and the first test holds the type table to these rows.
namespace {

struct TypeCase
{
    const char* tag;
    int code;
    const char* written;
    QStringList read;
    const char* english;
    const char* chinese;
    bool gain;
    bool q;
    int caption;     // 0 centre frequency, 1 corner frequency
    bool lastRowSet; // the last row's own slot sets its caption and gain widgets
};

const QList<TypeCase>& typeCases()
{
    static const QList<TypeCase> cases = {
        {"peaking", 1, "PK", {"PK", "Modal"}, "Peaking filter", "峰值滤波", true, true, 0, true},
        {"low-pass", 2, "LP", {"LP", "LPQ"}, "Low-pass filter", "低通滤波", false, true, 1, true},
        {"high-pass", 3, "HP", {"HP", "HPQ"}, "High-pass filter", "高通滤波", false, true, 1, true},
        {"low shelf", 4, "LSC", {"LSC", "LS"}, "Low-shelf filter", "低滤搁架", true, true, 1, false},
        {"high shelf", 5, "HSC", {"HSC", "HS"}, "High-shelf filter", "高滤搁架", true, true, 1, false},
    };
    return cases;
}

void addTypeColumns()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("gain");
    QTest::addColumn<bool>("q");
    QTest::addColumn<int>("caption");
}

qint64 playedValue(int band, int param)
{
    const auto value = EmulatedLink::device().registerValue(quint16(DeviceCommand::bandCode(band, param)));
    return value ? qint64(qint32(*value)) : -999999;
}

GridLevels levels(int type, double gain, double q)
{
    GridLevels out{};
    levelsOnDisplayGrid(bandFilter(BandRecord{1, type, 1000, gain, q}), out);
    return out;
}

bool sameCurve(const GridLevels& a, const GridLevels& b)
{
    for (int i = 0; i < DisplayGridSize; ++i) {
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    }
    return true;
}

} // namespace

class tst_filtertypetable : public QObject
{
    Q_OBJECT

    BandWindowFixture f;

    MainWindow* w() const { return f.w.get(); }

    // A fresh working folder and window in `language`, the device attached
    // by hand (no polling), both channels edited together.
    void startWindow(int language)
    {
        clearWorkingFolder();
        pendingFilterFilePath.clear();
        Q_INIT_RESOURCE(resources);
        DeviceState::resetAll();
        writeSettingsWithLanguage(language);
        f.w = std::make_unique<MainWindow>();
        f.w->show();
        QCoreApplication::processEvents();
        if (connectThread) {
            connectThread->running = false;
            connectThread->wait();
        }
        QVERIFY(f.attach());
        bandwindow::selectMode(w(), QStringLiteral("L+R"));
    }

    // The row's gain and Q widgets take input.
    static bool gainEditable(const BandRowWidgets& row)
    {
        return row.gainEdit->isEnabled() && row.gainKnob->isEnabled();
    }
    static bool qEditable(const BandRowWidgets& row)
    {
        return row.qEdit->isEnabled() && row.qKnob->isEnabled() && row.qKnob->knob().mouseEnabled;
    }

private slots:
    void cleanup() { f.stop(); }

    void theTableHoldsTheseTypes()
    {
        QCOMPARE(FilterTypeTable::count(), int(typeCases().size()));
        for (int i = 0; i < FilterTypeTable::count(); ++i) {
            const FilterTypeTable::Row& row = FilterTypeTable::at(i);
            const TypeCase& c = typeCases().at(i);
            QCOMPARE(row.code, c.code);
            QCOMPARE(QString::fromUtf8(row.english), QString::fromUtf8(c.english));
            QCOMPARE(QString::fromUtf8(row.chinese), QString::fromUtf8(c.chinese));
            QCOMPARE(QString::fromLatin1(row.fileWords[0]), QString::fromLatin1(c.written));
            QCOMPARE(row.usesGain, c.gain);
            QCOMPARE(row.usesQ, c.q);
            QCOMPARE(row.centerFrequency, c.caption == 0);
        }
    }

    // A filter file's line with each word of a type, in the file's letter
    // case and in lower case, imported into the current configuration: the
    // band holds the type, the device plays its code on both channels, the
    // row shows its entry, and the export writes the type's own word.
    void readFromAFileAndWrittenBack_data()
    {
        addTypeColumns();
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("written");
        for (int i = 0; i < typeCases().size(); ++i) {
            const TypeCase& c = typeCases().at(i);
            for (const QString& word : c.read) {
                for (const QString& spelt : {word, word.toLower()}) {
                    QTest::addRow("%s, %s", c.tag, qPrintable(spelt))
                        << i << c.code << c.gain << c.q << c.caption << spelt
                        << QString::fromLatin1(c.written);
                }
            }
        }
    }
    void readFromAFileAndWrittenBack()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(bool, gain);
        QFETCH(bool, q);
        QFETCH(int, caption);
        QFETCH(QString, word);
        QFETCH(QString, written);
        startWindow(1);
        if (QTest::currentTestFailed())
            return;
        // band 1 stands at another type before the import
        *EQ_L[1] =
            BandRecord{1, code == FilterPeaking ? int(FilterHighShelf) : int(FilterPeaking), 500, 2.0, 1.0};
        w()->refreshBandWidgets();

        const QString path =
            userFile(QStringLiteral("eq.txt"),
                     "Preamp: -2 dB\nFilter 1: ON " + word.toLatin1() +
                         " Fc 1200 Hz Gain -4.5 dB Q 2.5\nFilter 2: OFF PK Fc 3000 Hz Gain 1 dB Q 1\n");
        ModalAnswers answers;
        answers.answerFile(path);
        answers.clickButton(QMessageBox::Yes);
        MainWindowTestAccess::importMenu(*w())->actions().at(MainWindow::ImportFiltersEntry)->trigger();
        QCoreApplication::processEvents();

        QCOMPARE(EQ_L[1]->type, code);
        QCOMPARE(playedValue(1, DeviceCommand::Type1), qint64(code));
        QCOMPARE(playedValue(1, DeviceCommand::Type1 + 5), qint64(code));
        const BandRowWidgets row = f.row(1);
        QCOMPARE(row.typeCombo->currentIndex(), index);
        QCOMPARE(row.typeCombo->currentText(), QString::fromUtf8(typeCases().at(index).english));
        QCOMPARE(row.captionCombo->currentIndex(), caption);
        QCOMPARE(gainEditable(row), gain);
        QCOMPARE(qEditable(row), q);
        // a type without gain plays and keeps 0 dB, whatever the file says
        const double playedGain = gain ? -4.5 : 0.0;
        QCOMPARE(EQ_L[1]->gain, playedGain);
        QCOMPARE(playedValue(1, DeviceCommand::Gain1), qint64(playedGain * 2));

        const QString out = QDir::current().absoluteFilePath(QStringLiteral("filters.txt"));
        answers.answerFile(out);
        MainWindowTestAccess::exportMenu(*w())->actions().at(MainWindow::ExportFiltersEntry)->trigger();
        const QList<QByteArray> lines = fileBytes(out).split('\n');
        QCOMPARE(lines.value(1), "Filter 1: ON " + written.toLatin1() + " Fc 1200 Hz Gain " +
                                     QByteArray(gain ? "-4.5" : "0") + " dB Q 2.5");
        QCOMPARE(lines.value(2), QByteArray("Filter 2: OFF PK Fc 3000 Hz Gain 1 dB Q 1"));
    }

    // A type chosen in a band row's combo in each language: the entry's
    // text, the type's frames on both channels, the caption, and whether the
    // gain and Q can be edited.
    void chosenInABandRow_data()
    {
        addTypeColumns();
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        for (int i = 0; i < typeCases().size(); ++i) {
            const TypeCase& c = typeCases().at(i);
            QTest::addRow("%s, English", c.tag)
                << i << c.code << c.gain << c.q << c.caption << 1 << QString::fromUtf8(c.english);
            QTest::addRow("%s, Chinese", c.tag)
                << i << c.code << c.gain << c.q << c.caption << 0 << QString::fromUtf8(c.chinese);
        }
    }
    void chosenInABandRow()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(bool, gain);
        QFETCH(bool, q);
        QFETCH(int, caption);
        QFETCH(int, language);
        QFETCH(QString, name);
        startWindow(language);
        if (QTest::currentTestFailed())
            return;
        // band 2 on at another type, +3 dB
        *EQ_L[2] =
            BandRecord{1, code == FilterPeaking ? int(FilterLowShelf) : int(FilterPeaking), 2000, 3.0, 1.0};
        w()->refreshBandWidgets();
        EmulatedLink::device().clearWritten();

        const BandRowWidgets row = f.row(2);
        QCOMPARE(row.typeCombo->count(), int(typeCases().size()));
        QCOMPARE(row.typeCombo->itemText(index), name);
        row.typeCombo->setCurrentIndex(index);

        QCOMPARE(row.typeCombo->currentText(), name);
        QCOMPARE(EQ_L[2]->type, code);
        const QStringList frames = EmulatedLink::writtenFrames().split(QLatin1Char(' '));
        const QString typeFrame1 =
            EmulatedLink::token(DeviceCommand::bandCode(2, DeviceCommand::Type1), code);
        const QString typeFrame2 =
            EmulatedLink::token(DeviceCommand::bandCode(2, DeviceCommand::Type1 + 5), code);
        QVERIFY2(frames.contains(typeFrame1) && frames.contains(typeFrame2), qPrintable(frames.join(' ')));
        QCOMPARE(playedValue(2, DeviceCommand::Type1), qint64(code));
        QCOMPARE(playedValue(2, DeviceCommand::Type1 + 5), qint64(code));
        QCOMPARE(row.captionCombo->currentIndex(), caption);
        QCOMPARE(gainEditable(row), gain);
        QCOMPARE(qEditable(row), q);
        QCOMPARE(EQ_L[2]->gain, gain ? 3.0 : 0.0);
        QCOMPARE(playedValue(2, DeviceCommand::Gain1), qint64(gain ? 6 : 0));
    }

    // The last row's reduced slot: it sets the caption and the gain widgets
    // for peaking and the pass types only, and never resets the gain; the
    // type's frames go out all the same.
    void chosenInTheLastRow_data()
    {
        addTypeColumns();
        QTest::addColumn<bool>("sets");
        for (int i = 0; i < typeCases().size(); ++i) {
            const TypeCase& c = typeCases().at(i);
            QTest::newRow(c.tag) << i << c.code << c.gain << c.q << c.caption << c.lastRowSet;
        }
    }
    void chosenInTheLastRow()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(bool, gain);
        QFETCH(int, caption);
        QFETCH(bool, sets);
        startWindow(1);
        if (QTest::currentTestFailed())
            return;
        *EQ_L[11] =
            BandRecord{1, code == FilterPeaking ? int(FilterHighPass) : int(FilterPeaking), 2000, 3.0, 1.0};
        w()->refreshBandWidgets();
        const BandRowWidgets row = f.row(11);
        // a state no choice leaves: centre frequency with the gain switched off
        row.captionCombo->setCurrentIndex(0);
        row.gainKnob->setDisabled(true);
        row.gainEdit->setEnabled(false);
        EmulatedLink::device().clearWritten();

        row.typeCombo->setCurrentIndex(index);

        QCOMPARE(EQ_L[11]->type, code);
        QCOMPARE(EQ_L[11]->gain, 3.0);
        QCOMPARE(playedValue(11, DeviceCommand::Type1), qint64(code));
        QCOMPARE(playedValue(11, DeviceCommand::Type1 + 5), qint64(code));
        QCOMPARE(playedValue(11, DeviceCommand::Gain1), qint64(6));
        QCOMPARE(row.captionCombo->currentIndex(), sets ? caption : 0);
        QCOMPARE(gainEditable(row), sets && gain);
    }

    // The curve the chart draws follows the gain and the Q a type uses, and
    // nothing else.
    void curveFollowsItsGainAndQ_data()
    {
        addTypeColumns();
        for (int i = 0; i < typeCases().size(); ++i) {
            const TypeCase& c = typeCases().at(i);
            QTest::newRow(c.tag) << i << c.code << c.gain << c.q << c.caption;
        }
    }
    void curveFollowsItsGainAndQ()
    {
        QFETCH(int, code);
        QFETCH(bool, gain);
        QFETCH(bool, q);
        const GridLevels raised = levels(code, 6.0, 1.0);
        QCOMPARE(!sameCurve(raised, levels(code, 0.0, 1.0)), gain);
        QCOMPARE(!sameCurve(raised, levels(code, 6.0, 4.0)), q);
    }

    // A code that is no type: the row shows no entry, no frame carries it,
    // the export names no type, and an import of such a band is peaking.
    void aCodeOutsideTheTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0;
        QTest::newRow("6") << 6;
        QTest::newRow("-3") << -3;
        QTest::newRow("200") << 200;
    }
    void aCodeOutsideTheTable()
    {
        QFETCH(int, code);
        startWindow(1);
        if (QTest::currentTestFailed())
            return;
        *EQ_L[2] = BandRecord{1, code, 2000, 3.0, 1.0};
        w()->refreshBandWidgets();
        const BandRowWidgets row = f.row(2);
        QCOMPARE(row.typeCombo->currentIndex(), -1);
        QCOMPARE(EQ_L[2]->type, code);

        EmulatedLink::device().clearWritten();
        bandwindow::typeInto(row.freqEdit, QStringLiteral("2500"));
        const QString frames = EmulatedLink::writtenFrames();
        QVERIFY2(frames.contains(QLatin1String("9202:2500")), qPrintable(frames));
        QVERIFY2(!frames.contains(QLatin1String("9201:")) && !frames.contains(QLatin1String("9206:")),
                 qPrintable(frames));

        ModalAnswers answers;
        const QString out = QDir::current().absoluteFilePath(QStringLiteral("filters.txt"));
        answers.answerFile(out);
        MainWindowTestAccess::exportMenu(*w())->actions().at(MainWindow::ExportFiltersEntry)->trigger();
        const QList<QByteArray> lines = fileBytes(out).split('\n');
        QCOMPARE(lines.value(2), QByteArray("Filter 2: ON Fc 2500 Hz Gain 3 dB Q 1"));

        BandRecord outside{1, code, 100, 1.0, 1.0};
        QVERIFY(sanitizeExternalBand(outside));
        QCOMPARE(outside.type, int(FilterPeaking));
    }
};

QTEST_MAIN(tst_filtertypetable)
#include "tst_filtertypetable.moc"
