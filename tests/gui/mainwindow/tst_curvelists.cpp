/*
 * Drives MainWindow's response-curve lists end to end: importing files into its Frequency and
 * Target folders, listing them in the curve list file, selecting rows in both popup lists,
 * removing rows, and drawing the chart layers. Every case begins with startWindow, which gives it
 * a fresh folder holding the two default entries fre1 and Harman OE. ModalAnswers queues the
 * answers for file, name and message dialogs before the menu action runs. Results are read back
 * from the list file, the settings file, the combos, the popup rows and the chart series. Computed
 * curves are compared with a 1e-9 tolerance.
 */
#include "support/BandWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/TestFiles.h"

#include "core/curves/CurveCsvFile.h"
#include "core/curves/CurveListFile.h"
#include "core/curves/ResponseComputation.h"
#include "gui/widgets/AccountItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

namespace {

// What the user types into the curve name dialog before OK.
std::function<int(QDialog*)> typeName(const QString& typed)
{
    // Fills the dialog's "nameEdit" and clicks "okButton", both found by object name; a dialog
    // without the edit is rejected. The dialog's own result is returned, so a refused name reads
    // as not accepted.
    return [typed](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
        if (!edit)
            return int(QDialog::Rejected);
        QTest::keyClicks(edit, typed);
        d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        return d->result();
    };
}

// Three points: after resampling and normalising at 500 Hz, 20 Hz reads
// 0 dB, 500 Hz 0 dB and 22000 Hz +6 dB.
QByteArray threePointCurve(const char* separator, bool headers)
{
    // With headers, a title line and a "*"-prefixed column line come first; the importer has to
    // skip both.
    QByteArray text = headers ? "Measured response\n* freq\tSPL\tphase\n" : "";
    // A falling third column of -30 on every row must be dropped, since the stored copy keeps two
    // columns.
    for (const auto& [f, l] : {std::pair<int, int>{100, 0}, {1000, 6}, {10000, 12}})
        text += QByteArray::number(f) + separator + QByteArray::number(l) + separator + "-30\n";
    return text;
}

QJsonArray listEntries()
{
    // An unreadable or non-array file parses to an empty array rather than failing.
    return QJsonDocument::fromJson(fileBytes(curveListFilePath)).array();
}

QJsonObject settingsFile()
{
    return QJsonDocument::fromJson(fileBytes(systemSettingsFilePath)).object();
}

// Column 0 becomes x and column 1 becomes y; QVector::value yields 0 for a missing column.
QVector<QPointF> asPoints(const CurvePoints& rows)
{
    QVector<QPointF> points;
    for (const QVector<double>& r : rows)
        points.append(QPointF(r.value(0), r.value(1)));
    return points;
}

// Points must match in count and order, each coordinate within 1e-9, because chart values come
// from floating-point resampling.
bool samePoints(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x() - b[i].x()) > 1e-9 || std::fabs(a[i].y() - b[i].y()) > 1e-9)
            return false;
    }
    return true;
}

QVector<QPointF> gridOf(const GridLevels& levels)
{
    // Chart points expected for a computed level grid, to compare with a drawn series.
    return gridPoints(levels);
}

} // namespace

class tst_curvelists : public QObject
{
    Q_OBJECT

    BandWindowFixture f;

    // The window belongs to the fixture and is valid only between f.start() and f.stop().
    MainWindow* w() const { return f.w.get(); }

    // A fresh working folder, settings and window for every case.
    void startWindow(int preSource = -1, int preTarget = -1)
    {
        // The folder is cleared before the settings load, so loadOrCreateSystemSettings makes a
        // fresh file.
        clearWorkingFolder();
        loadOrCreateSystemSettings();
        // The pre-selections must be set before f.start(); the window reads them at start-up.
        SystemSettings::setPre_select_fre_index(preSource);
        SystemSettings::setPre_select_tar_index(preTarget);
        // These flags are process-wide and would carry over from the previous case.
        sourceCurveChosen = false;
        targetCurveChosen = false;
        f.start();
    }

    // entry is the import menu's action index, ImportSourceEntry or ImportTargetEntry.
    void importCurve(int entry) { MainWindowTestAccess::importMenu(*w())->actions().at(entry)->trigger(); }

    // Imports a curve file under a typed name; true when a row was added.
    bool importAs(int entry, const QString& file, const QString& name)
    {
        // Answers are queued before the trigger, because the dialogs are modal and open inside it.
        ModalAnswers answers;
        answers.answerFile(file);
        answers.answerDialog(typeName(name));
        const int before = curveFileCount;
        importCurve(entry);
        // Success needs exactly one more curve file and every queued answer used. An import that
        // stops before the name dialog leaves an answer unused and counts as failure.
        return curveFileCount == before + 1 && answers.unanswered == 0;
    }

    AccountItem* row(QListWidget* list, int i) const
    {
        // Null when the item's widget is not an AccountItem.
        return qobject_cast<AccountItem*>(list->itemWidget(list->item(i)));
    }
    QStringList rowNames(QListWidget* list) const
    {
        // Each row reads as "index:name", for example "1:Harman OE", so order, indices and names
        // are checked together.
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << QString::number(row(list, i)->getIndex()) + ':' + row(list, i)->getName();
        return names;
    }
    // The drawn points of one chart series, picked by ResponseChart's series index.
    QVector<QPointF> series(int index) const { return w()->responseChart()->series(index)->pointsVector(); }

private slots:
    void cleanup() { f.stop(); }

    void startupRestoresTheStoredSelections_data()
    {
        QTest::addColumn<int>("preTarget");
        QTest::addColumn<QString>("targetText");
        // Index 1 is the default target entry, Harman OE.
        QTest::newRow("target stored") << 1 << "Harman OE";
        QTest::newRow("no target stored") << -1 << "Target";
        // Index 0 is a source entry, so the target combo falls back to its "Target" placeholder.
        QTest::newRow("index of a source entry") << 0 << "Target";
    }
    void startupRestoresTheStoredSelections()
    {
        QFETCH(int, preTarget);
        // Source pre-selection 0 restores the default source entry fre1.
        startWindow(0, preTarget);
        QCOMPARE(MainWindowTestAccess::ui(*w())->comboBox->currentText(), QStringLiteral("fre1"));
        QTEST(MainWindowTestAccess::ui(*w())->targetComboBox->currentText(), "targetText");
        QCOMPARE(rowNames(MainWindowTestAccess::frePopupList(*w())), QStringList{"0:fre1"});
        QCOMPARE(rowNames(MainWindowTestAccess::tarPopupList(*w())), QStringList{"1:Harman OE"});
        // The row's label carries a trailing space after the name.
        QCOMPARE(row(MainWindowTestAccess::frePopupList(*w()), 0)->findChild<QLabel*>()->text(),
                 QStringLiteral("fre1 "));
        // A target counts as chosen only when the stored index points at a target entry.
        QCOMPARE(targetCurveChosen, preTarget == 1);
        // A chosen curve shows white text; the placeholder shows grey #808080.
        QVERIFY(MainWindowTestAccess::ui(*w())->targetComboBox->styleSheet().contains(
            preTarget == 1 ? "#FFFFFF" : "#808080"));
    }

    // Two-column text with commas, tabs or blanks, header lines skipped:
    // resampled onto the display grid, copied, listed and selected.
    void foreignCurveIsResampledCopiedListedAndSelected_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("folder");
        QTest::newRow("source, commas")
            << threePointCurve(",", false) << int(MainWindow::ImportSourceEntry) << "Frequency";
        QTest::newRow("source, tabs and headers")
            << threePointCurve("\t", true) << int(MainWindow::ImportSourceEntry) << "Frequency";
        QTest::newRow("target, blanks and headers")
            << threePointCurve("   ", true) << int(MainWindow::ImportTargetEntry) << "Target";
        // A UTF-8 byte-order mark and CRLF line ends must be handled like plain text.
        QTest::newRow("target, CRLF and byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + threePointCurve(", ", true).replace("\n", "\r\n")
            << int(MainWindow::ImportTargetEntry) << "Target";
    }
    void foreignCurveIsResampledCopiedListedAndSelected()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, entry);
        QFETCH(QString, folder);
        startWindow();
        // The layer checkbox is switched on first, so the chart draws the imported curve checked
        // below.
        const bool source = entry == MainWindow::ImportSourceEntry;
        (source ? MainWindowTestAccess::ui(*w())->checkBox_frequency
                : MainWindowTestAccess::ui(*w())->checkBox_target)
            ->click();

        QVERIFY(importAs(entry, userFile("m.txt", content), "mine"));

        // The copy lands in the entry's own folder under the typed name.
        const QString copy = "./" + folder + "/mine.csv";
        const CurvePoints stored = readCurveText(copy);
        // The display grid has 182 points, with 20 Hz at 0, 500 Hz at 85 and 22000 Hz at 181.
        QCOMPARE(stored.size(), 182);
        QCOMPARE(stored[0], (QVector<double>{20, 0}));
        QCOMPARE(stored[85], (QVector<double>{500, 0}));
        QCOMPARE(stored[181], (QVector<double>{22000, 6}));
        const QJsonObject listed = listEntries().last().toObject();
        QCOMPARE(listed.value("name").toString(), QStringLiteral("mine"));
        QCOMPARE(listed.value("path").toString(), copy);
        QCOMPARE(listed.value("type").toString(), source ? QStringLiteral("fre") : QStringLiteral("tar"));
        // A fresh folder lists fre1 at 0 and Harman OE at 1, so the first import gets index 2.
        QCOMPARE(listed.value("index").toInt(), 2);
        // selected: the combo shows it, the settings file keeps it, the chart draws it
        QCOMPARE((source ? MainWindowTestAccess::ui(*w())->comboBox
                         : MainWindowTestAccess::ui(*w())->targetComboBox)
                     ->currentText(),
                 QStringLiteral("mine"));
        // The selection is written to the settings file at once, not only kept in memory.
        QCOMPARE(settingsFile().value(source ? "Pre_select_fre_index" : "Pre_select_tar_index").toInt(), 2);
        // The chart draws the stored copy itself.
        QVERIFY(samePoints(series(source ? ResponseChart::SourceSeries : ResponseChart::TargetSeries),
                           asPoints(stored)));
        QCOMPARE(rowNames(source ? MainWindowTestAccess::frePopupList(*w())
                                 : MainWindowTestAccess::tarPopupList(*w()))
                     .last(),
                 QStringLiteral("2:mine"));
    }

    void ownCurveFileIsRegisteredUnchanged()
    {
        startWindow();
        MainWindowTestAccess::ui(*w())->checkBox_frequency->click();
        // Text starting with the program's own header line is copied byte for byte, and its three
        // points are drawn without resampling.
        const QByteArray own = "Kovalin_csv_file\nfre(Hz),raw(dB)\n20,1\n1000,-2.5\n20000,3\n";
        QVERIFY(importAs(MainWindow::ImportSourceEntry, userFile("own.csv", own), "own"));
        QCOMPARE(fileBytes("./Frequency/own.csv"), own);
        QCOMPARE(series(ResponseChart::SourceSeries),
                 (QVector<QPointF>{QPointF(20, 1), QPointF(1000, -2.5), QPointF(20000, 3)}));
    }

    void namingRules()
    {
        startWindow();
        const QString file = userFile("t.txt", threePointCurve(",", false));
        // empty name twice: the dialog's default, then made unique
        QVERIFY(importAs(MainWindow::ImportTargetEntry, file, QString()));
        QVERIFY(importAs(MainWindow::ImportTargetEntry, file, QString()));
        QVERIFY(QFile::exists("./Target/target.csv"));
        QVERIFY(QFile::exists("./Target/target(1).csv"));
        // a source named like a target keeps its name
        QVERIFY(importAs(MainWindow::ImportSourceEntry, file, "target"));
        QVERIFY(QFile::exists("./Frequency/target.csv"));
        // a name with separators stays in its folder and is listed as typed
        QVERIFY(importAs(MainWindow::ImportTargetEntry, file, "../x"));
        QVERIFY(QFile::exists("./Target/_._x.csv"));
        QVERIFY(!QFile::exists("./x.csv") && !QFile::exists("../x.csv"));
        QStringList names;
        for (const QJsonValue& v : listEntries())
            names << v.toObject().value("name").toString() + '@' + v.toObject().value("path").toString();
        // mid(2) skips the two default entries.
        QCOMPARE(names.mid(2), (QStringList{"target@./Target/target.csv", "target(1)@./Target/target(1).csv",
                                            "target@./Frequency/target.csv", "../x@./Target/_._x.csv"}));
        QCOMPARE(MainWindowTestAccess::ui(*w())->targetComboBox->currentText(), QStringLiteral("../x"));
    }

    void cancelledQuestionsImportNothing_data()
    {
        QTest::addColumn<bool>("fileChosen");
        QTest::newRow("file dialog cancelled") << false;
        QTest::newRow("name dialog closed by Escape") << true;
    }
    void cancelledQuestionsImportNothing()
    {
        QFETCH(bool, fileChosen);
        startWindow();
        const QString file = userFile("t.txt", threePointCurve(",", false));
        // A first import that succeeds leaves three curve files: the two defaults and "first".
        QVERIFY(importAs(MainWindow::ImportTargetEntry, file, "first"));
        ModalAnswers answers;
        if (fileChosen)
            answers.answerFile(file); // and no answer for the name dialog: Escape
        importCurve(MainWindow::ImportTargetEntry);
        // With a file chosen, the name dialog is asked once and, with no answer queued, closed by
        // Escape; without a file nothing is asked.
        QCOMPARE(answers.asked.size(), fileChosen ? 1 : 0);
        // The count and the target rows stay at the defaults plus "first", and ./Target holds only
        // first.csv.
        QCOMPARE(curveFileCount, 3);
        QCOMPARE(MainWindowTestAccess::tarPopupList(*w())->count(), 2);
        QCOMPARE(QDir("Target").entryList(QDir::Files), QStringList{"first.csv"});
        QCOMPARE(MainWindowTestAccess::ui(*w())->targetComboBox->currentText(), QStringLiteral("first"));
    }

    void curveFileDialogRemembersTheFolder()
    {
        startWindow();
        ModalAnswers answers;
        importCurve(MainWindow::ImportSourceEntry); // cancelled
        // The first file dialog opens in the home folder, with the caption checked below.
        QCOMPARE(answers.filesAsked.value(0).directory, QDir::homePath());
        QCOMPARE(answers.filesAsked.value(0).caption, QStringLiteral("选择文件"));
        const QString file = userFile("t.txt", threePointCurve(",", false));
        answers.answerFile(file);
        // Cancelled at the name dialog, yet the next file dialog still opens in the chosen file's
        // folder.
        importCurve(MainWindow::ImportSourceEntry); // name dialog: Escape
        importCurve(MainWindow::ImportSourceEntry);
        QCOMPARE(answers.filesAsked.value(2).directory, QFileInfo(file).absolutePath());
    }

    void curveWithTooFewPointsIsRefused()
    {
        startWindow();
        ModalAnswers answers;
        // A single point is too few to resample, so the import stops at an error box instead of
        // the name dialog.
        answers.answerFile(userFile("one.txt", "Hz dB\n1000 3\n"));
        answers.clickButton(QMessageBox::Ok);
        importCurve(MainWindow::ImportTargetEntry);
        QCOMPARE(answers.asked.size(), 1); // the error box, no name dialog
        QCOMPARE(answers.asked[0].title, QStringLiteral("Error"));
        QCOMPARE(answers.asked[0].text, QStringLiteral("Input file data error"));
        // Only the two default entries remain.
        QCOMPARE(curveFileCount, 2);
        QVERIFY(QDir("Target").entryList(QDir::Files).isEmpty());
    }

    // The row and the entry come only after the copy and the list were written.
    void failedWritesAddNothingAndSaySo_data()
    {
        QTest::addColumn<bool>("copyFails");
        QTest::newRow("copy cannot be written") << true;
        QTest::newRow("list cannot be written") << false;
    }
    void failedWritesAddNothingAndSaySo()
    {
        QFETCH(bool, copyFails);
        startWindow();
        const QByteArray listBefore = fileBytes(curveListFilePath);
        auto restore = qScopeGuard([] {
            // Undoes whichever setup was made. The QFile::remove call does nothing when Target is
            // a folder, and the rmdir call does nothing when the list path is a file.
            QFile::remove("Target"); // a file in the folder's place
            QDir().mkpath("Target");
            QDir().rmdir(curveListFilePath); // a folder in the list file's place
        });
        if (copyFails) {
            QDir("Target").removeRecursively();
            // A plain file named Target blocks the folder, so the copy cannot be written.
            writeBytes("Target", "a file where the folder should be");
        } else {
            // A directory at the list path makes rewriting the list fail after the copy was
            // written.
            QFile::remove(curveListFilePath);
            QDir().mkdir(curveListFilePath);
        }
        ModalAnswers answers;
        answers.answerFile(userFile("t.txt", threePointCurve(",", false)));
        answers.answerDialog(typeName("t1"));
        answers.clickButton(QMessageBox::Ok);
        importCurve(MainWindow::ImportTargetEntry);

        // Two asks: the name dialog, then the error box.
        QCOMPARE(answers.asked.size(), 2);
        QCOMPARE(answers.asked[1].title, QStringLiteral("Error"));
        QCOMPARE(curveFileCount, 2);
        QCOMPARE(MainWindowTestAccess::tarPopupList(*w())->count(), 1);
        QCOMPARE(MainWindowTestAccess::ui(*w())->targetComboBox->currentText(), QStringLiteral("Target"));
        QVERIFY(!targetCurveChosen);
        // When the list write fails, the copy already made is removed again.
        QVERIFY(!QFile::exists("./Target/t1.csv")); // the copy is rolled back
        // The list is compared only in the copy case; in the other case its path is a directory.
        if (copyFails)
            QCOMPARE(fileBytes(curveListFilePath), listBefore);
    }

    void rowsSelectByPressAndRelease()
    {
        startWindow();
        const QString file = userFile("t.txt", threePointCurve(",", false));
        QVERIFY(importAs(MainWindow::ImportSourceEntry, file, "a"));
        QVERIFY(importAs(MainWindow::ImportSourceEntry, file, "b"));
        QCOMPARE(MainWindowTestAccess::ui(*w())->comboBox->currentText(), QStringLiteral("b"));

        // in the open popup, a click on a row selects it and closes the popup
        MainWindowTestAccess::ui(*w())->comboBox->showPopup();
        QTRY_VERIFY(MainWindowTestAccess::frePopupList(*w())->isVisible());
        AccountItem* a = row(MainWindowTestAccess::frePopupList(*w()), 1);
        QCOMPARE(a->getName(), QStringLiteral("a"));
        // A press and release inside the row selects "a", index 2 after the two defaults, and
        // closes the popup.
        QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(MainWindowTestAccess::ui(*w())->comboBox->currentText(), QStringLiteral("a"));
        QCOMPARE(SystemSettings::Pre_select_fre_index, 2);
        QTRY_VERIFY(!MainWindowTestAccess::frePopupList(*w())->isVisible());

        // pressed, moved off and released elsewhere: still selected
        AccountItem* b = row(MainWindowTestAccess::frePopupList(*w()), 2);
        // Released at (400,300), outside the row: the press already selected "b", whose index 3 is
        // written to the settings file.
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        QCOMPARE(MainWindowTestAccess::ui(*w())->comboBox->currentText(), QStringLiteral("b"));
        QCOMPARE(settingsFile().value("Pre_select_fre_index").toInt(), 3);
    }

    // A listed curve whose file is gone (the defaults of a fresh folder):
    // choosing it says so and keeps the choice there was.
    void choosingACurveWhoseFileIsMissingSaysSo_data()
    {
        QTest::addColumn<bool>("source");
        QTest::newRow("source, fre1") << true;
        QTest::newRow("target, Harman OE") << false;
    }
    void choosingACurveWhoseFileIsMissingSaysSo()
    {
        QFETCH(bool, source);
        startWindow();
        // The default entries' files are absent in a fresh folder; table slot 0 is fre1 and slot 1
        // is Harman OE.
        QVERIFY(!QFile::exists(curveFileTable[source ? 0 : 1].path));
        QListWidget* list =
            source ? MainWindowTestAccess::frePopupList(*w()) : MainWindowTestAccess::tarPopupList(*w());
        QComboBox* combo = source ? MainWindowTestAccess::ui(*w())->comboBox
                                  : MainWindowTestAccess::ui(*w())->targetComboBox;
        const QString before = combo->currentText();
        ModalAnswers answers;
        answers.clickButton(QMessageBox::Ok);
        combo->showPopup();
        QTRY_VERIFY(list->isVisible());
        QTest::mouseClick(row(list, 0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].title, QStringLiteral("Error"));
        QCOMPARE(answers.asked[0].text,
                 source ? QStringLiteral("The file of the curve \u201cfre1\u201d is missing:\n./test.csv")
                        : QStringLiteral("The file of the curve \u201cHarman OE\u201d is "
                                         "missing:\n./harman_over-ear_2018.csv"));
        QCOMPARE(combo->currentText(), before);
        // The pre-selection stays at startWindow's -1, and the chosen flag stays false.
        QCOMPARE(source ? SystemSettings::Pre_select_fre_index : SystemSettings::Pre_select_tar_index, -1);
        QVERIFY(!(source ? sourceCurveChosen : targetCurveChosen));
    }

    void comboShowsFiveRowsAndCannotBeTyped()
    {
        startWindow();
        const QString file = userFile("t.txt", threePointCurve(",", false));
        // Six imports plus Harman OE give 7 items, more than the 5 visible, so the vertical scroll
        // bar shows.
        for (const char* name : {"c1", "c2", "c3", "c4", "c5", "c6"})
            QVERIFY(importAs(MainWindow::ImportTargetEntry, file, name));
        QComboBox* combo = MainWindowTestAccess::ui(*w())->targetComboBox;
        QCOMPARE(combo->count(), 7);
        QCOMPARE(combo->maxVisibleItems(), 5);
        combo->showPopup();
        QTRY_VERIFY(MainWindowTestAccess::tarPopupList(*w())->isVisible());
        QVERIFY(MainWindowTestAccess::tarPopupList(*w())->verticalScrollBar()->isVisible());
        QVERIFY(!MainWindowTestAccess::tarPopupList(*w())->horizontalScrollBar()->isVisible());
        QCOMPARE(MainWindowTestAccess::tarPopupList(*w())->horizontalScrollBarPolicy(),
                 Qt::ScrollBarAlwaysOff);
        combo->hidePopup();
        QTRY_VERIFY(!MainWindowTestAccess::tarPopupList(*w())->isVisible());
        // Typing is ignored, and the last import, c6, stays shown.
        QTest::keyClicks(combo->lineEdit(), "xyz");
        QCOMPARE(combo->currentText(), QStringLiteral("c6"));
        // a click on the name opens the list
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        // A click on the combo's name field opens the popup.
        QTRY_VERIFY(MainWindowTestAccess::tarPopupList(*w())->isVisible());
        combo->hidePopup();
    }

    void removingTheSelectedTarget()
    {
        startWindow();
        MainWindowTestAccess::ui(*w())->checkBox_target->click();
        const QString file = userFile("t.txt", threePointCurve(",", false));
        QVERIFY(importAs(MainWindow::ImportTargetEntry, file, "gone"));
        QVERIFY(!series(ResponseChart::TargetSeries).isEmpty());

        // Row 1 of the target list is "gone", after Harman OE. Row deletion is deferred, so posted
        // DeferredDelete events are flushed before checking.
        row(MainWindowTestAccess::tarPopupList(*w()), 1)->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(MainWindowTestAccess::ui(*w())->targetComboBox->currentText(), QStringLiteral("Target"));
        QVERIFY(MainWindowTestAccess::ui(*w())->targetComboBox->styleSheet().contains("#808080"));
        QVERIFY(!targetCurveChosen);
        QCOMPARE(SystemSettings::Pre_select_tar_index, -1);
        QCOMPARE(settingsFile().value("Pre_select_tar_index").toInt(), -1);
        QVERIFY(!QFile::exists("./Target/gone.csv"));
        QCOMPARE(curveFileCount, 2);
        // With no target chosen, the target layer is flat 0 dB on the 182-point grid.
        const QVector<QPointF> flat = series(ResponseChart::TargetSeries);
        QCOMPARE(flat.size(), 182);
        for (const QPointF& p : flat)
            QCOMPARE(p.y(), 0.0);
    }

    void removingAnotherEntryKeepsTheSelection()
    {
        startWindow();
        // Gives the fre1 entry a data file in the working folder, outside ./Frequency and
        // ./Target.
        writeBytes("test.csv", "20,1\n20000,2\n"); // the default entry's file, not the program's
        const QString file = userFile("t.txt", threePointCurve(",", false));
        QVERIFY(importAs(MainWindow::ImportSourceEntry, file, "a"));
        QVERIFY(importAs(MainWindow::ImportSourceEntry, file, "b"));
        // After the defaults at 0 and 1, "a" is 2 and "b" is 3.
        QCOMPARE(SystemSettings::Pre_select_fre_index, 3);

        // Removing index 1 shifts the later indices down by one, so "a" goes from 2 to 1 and "b"
        // from 3 to 2. The stored pre-selection follows "b" to 2.
        row(MainWindowTestAccess::tarPopupList(*w()), 0)->closeButton()->click(); // "Harman OE", index 1
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rowNames(MainWindowTestAccess::frePopupList(*w())), (QStringList{"0:fre1", "1:a", "2:b"}));
        QCOMPARE(MainWindowTestAccess::tarPopupList(*w())->count(), 0);
        QCOMPARE(MainWindowTestAccess::ui(*w())->comboBox->currentText(), QStringLiteral("b"));
        QCOMPARE(SystemSettings::Pre_select_fre_index, 2);
        QCOMPARE(settingsFile().value("Pre_select_fre_index").toInt(), 2);

        // a listed file outside the program's folders is never deleted
        row(MainWindowTestAccess::frePopupList(*w()), 0)->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QFile::exists("test.csv"));
        QCOMPARE(rowNames(MainWindowTestAccess::frePopupList(*w())), (QStringList{"0:a", "1:b"}));
        QCOMPARE(SystemSettings::Pre_select_fre_index, 1);
    }

    void removalThatCannotRewriteTheListChangesNothing()
    {
        startWindow();
        const QString file = userFile("t.txt", threePointCurve(",", false));
        QVERIFY(importAs(MainWindow::ImportTargetEntry, file, "kept"));
        // A directory at the list path makes the rewrite fail, so the file, count, rows and
        // selection all stay.
        QFile::remove(curveListFilePath);
        QDir().mkdir(curveListFilePath);
        auto restore = qScopeGuard([] { QDir().rmdir(curveListFilePath); });
        ModalAnswers answers;
        answers.clickButton(QMessageBox::Ok);
        row(MainWindowTestAccess::tarPopupList(*w()), 1)->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].title, QStringLiteral("Error"));
        QVERIFY(QFile::exists("./Target/kept.csv"));
        QCOMPARE(curveFileCount, 3);
        QCOMPARE(MainWindowTestAccess::tarPopupList(*w())->count(), 2);
        QCOMPARE(MainWindowTestAccess::ui(*w())->targetComboBox->currentText(), QStringLiteral("kept"));
    }

    // Every layer stored on: start-up draws the stored curves in the compensated view.
    void startupWithEveryLayerOn()
    {
        clearWorkingFolder();
        loadOrCreateSystemSettings();
        // the data files of the two default entries
        writeBytes("test.csv", "Kovalin_csv_file\nfre(Hz),raw(dB)\n20,3\n500,0\n22000,-6\n");
        writeBytes("harman_over-ear_2018.csv", "Kovalin_csv_file\nfre(Hz),raw(dB)\n20,1\n500,0\n22000,2\n");
        SystemSettings::setPre_select_fre_index(0);
        SystemSettings::setPre_select_tar_index(1);
        // All six layer marks are stored on before start-up reads them.
        for (auto setMark : {&SystemSettings::setTarget_Mark, &SystemSettings::setSource_Mark,
                             &SystemSettings::setEach_Mark, &SystemSettings::setCombined_Mark,
                             &SystemSettings::setFiltered_Mark, &SystemSettings::setRaw_Mark})
            setMark(true);
        sourceCurveChosen = false;
        targetCurveChosen = false;
        f.start();

        // Start-up restores the compensated view.
        QCOMPARE(MainWindowTestAccess::ui(*w())->checkBox_open->text(), QStringLiteral("Compensated"));
        QCOMPARE(series(ResponseChart::SourceSeries),
                 (QVector<QPointF>{QPointF(20, 2), QPointF(500, 0), QPointF(22000, -8)}));
        QCOMPARE(series(ResponseChart::TargetSeries),
                 (QVector<QPointF>{QPointF(20, 0), QPointF(500, 0), QPointF(22000, 0)}));
        GridLevels combined;
        computeCombinedLevels(EQ_L, combined);
        GridLevels filtered;
        // The expected filtered curve comes from the same computation over EQ_L, its preamp, the
        // source, the target, compensation on and the stored alignment.
        computeFilteredLevels(combined, preampLevelDb(EQ_L), MainWindowTestAccess::sourceFrPoints(*w()),
                              MainWindowTestAccess::targetPoints(*w()), true,
                              SystemSettings::Filtered_FR_alignment, filtered);
        QVERIFY(samePoints(series(ResponseChart::FilteredSeries), gridOf(filtered)));
        // The combined layer spans the full 182-point grid.
        QCOMPARE(series(ResponseChart::CombinedSeries).size(), 182);
    }

    // Source, target, filtered and compensated layers against the computation.
    void layersDrawTheComputedCurves()
    {
        startWindow();
        MainWindow* win = w();
        // distinct curves: the source falls, the target rises
        QVERIFY(
            importAs(MainWindow::ImportSourceEntry, userFile("s.txt", "100 4\n1000 0\n10000 -8\n"), "src"));
        QVERIFY(
            importAs(MainWindow::ImportTargetEntry, userFile("t.txt", "100 -2\n1000 1\n10000 5\n"), "tgt"));
        QVERIFY(
            importAs(MainWindow::ImportTargetEntry, userFile("t2.txt", "100 6\n1000 -1\n10000 0\n"), "tgt2"));
        MainWindowTestAccess::ui(*win)->checkBox_frequency->click();
        MainWindowTestAccess::ui(*win)->checkBox_target->click();
        MainWindowTestAccess::ui(*win)->checkBox_combined->click();                          // "Filtered FR"
        // Row 1 is "tgt", after Harman OE in row 0.
        QTest::mouseClick(row(MainWindowTestAccess::tarPopupList(*win), 1), Qt::LeftButton); // "tgt"
        QCOMPARE(MainWindowTestAccess::ui(*win)->targetComboBox->currentText(), QStringLiteral("tgt"));

        const CurveRows s = MainWindowTestAccess::sourceFrPoints(*win);
        QCOMPARE(s.size(), 182);
        // Recomputed on each call from the active table and the current curves, so later target
        // changes and band edits are picked up.
        auto expectFiltered = [&](bool compensated) {
            GridLevels combined;
            computeCombinedLevels(*win->activeTable().table, combined);
            GridLevels filtered;
            computeFilteredLevels(combined, preampLevelDb(*win->activeTable().table),
                                  MainWindowTestAccess::sourceFrPoints(*win),
                                  MainWindowTestAccess::targetPoints(*win), compensated,
                                  SystemSettings::Filtered_FR_alignment, filtered);
            return gridOf(filtered);
        };
        // Pairs points by index; both curves lie on the same 182-point grid.
        auto minus = [](const CurveRows& a, const CurveRows& b) {
            QVector<QPointF> out;
            for (int i = 0; i < a.size(); ++i)
                out.append(QPointF(a[i].x(), a[i].y() - b[i].y()));
            return out;
        };
        // raw view
        QVERIFY(samePoints(series(ResponseChart::SourceSeries), s));
        QVERIFY(samePoints(series(ResponseChart::TargetSeries), MainWindowTestAccess::targetPoints(*win)));
        // In the raw view the filtered curve is computed with compensation off.
        QVERIFY(samePoints(series(ResponseChart::FilteredSeries), expectFiltered(false)));
        // compensated view: the target subtracted, the target itself flat
        MainWindowTestAccess::ui(*win)->checkBox_open->click();
        QCOMPARE(MainWindowTestAccess::ui(*win)->checkBox_open->text(), QStringLiteral("Compensated"));
        QVERIFY(samePoints(series(ResponseChart::SourceSeries),
                           minus(s, MainWindowTestAccess::targetPoints(*win))));
        QVERIFY(
            samePoints(series(ResponseChart::TargetSeries), minus(MainWindowTestAccess::targetPoints(*win),
                                                                  MainWindowTestAccess::targetPoints(*win))));
        QVERIFY(samePoints(series(ResponseChart::FilteredSeries), expectFiltered(true)));
        // another target: the compensated source follows it at once
        QTest::mouseClick(row(MainWindowTestAccess::tarPopupList(*win), 2), Qt::LeftButton); // "tgt2"
        // Switching to "tgt2" recomputes the compensated source at once.
        QVERIFY(samePoints(series(ResponseChart::SourceSeries),
                           minus(s, MainWindowTestAccess::targetPoints(*win))));
        QVERIFY(samePoints(series(ResponseChart::FilteredSeries), expectFiltered(true)));
        // the target removed: the source against a flat target, the filtered curve too
        row(MainWindowTestAccess::tarPopupList(*win), 2)->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With the target removed, compensation subtracts a flat 0, so the source matches its raw
        // points.
        QVERIFY(samePoints(series(ResponseChart::SourceSeries), s));
        QVERIFY(samePoints(series(ResponseChart::FilteredSeries), expectFiltered(true)));
        // a band edit redraws the filtered curve from the new combined response
        EQ_L[2]->status = 1;
        EQ_L[2]->gain = 6.0;
        EQ_L[2]->center_frequency = 1000;
        win->responseChart()->refreshResponseCurves();
        QVERIFY(samePoints(series(ResponseChart::FilteredSeries), expectFiltered(true)));
    }
};

QTEST_MAIN(tst_curvelists)
#include "tst_curvelists.moc"
