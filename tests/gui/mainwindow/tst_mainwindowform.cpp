/*
 * Builds fresh main windows, with no device attached, and checks the static form. It covers the
 * mapping from band numbers to widgets found by object name, the widget class counts, sizes and
 * limits, the status bar order and texts in each language, the menus, the sidebar default and the
 * channel mode read from the stored map. Each test calls startFreshWindow with a language value (1
 * English, 0 Chinese) and, optionally, the contents of the channel mode map, so no test depends on
 * another's window. A test that writes a screenshot runs only when KO_SCREENSHOT is set.
 */
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "core/model/DeviceState.h"
#include "core/presets/UiConfigMap.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Collects the action texts in menu order, so a whole menu can be compared with one QStringList.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

class tst_mainwindowform : public QObject
{
    Q_OBJECT
private slots:
    // Registers the compiled resource bundle once, before any window is built, so the forms
    // created by later tests can load from it.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // Object names do not follow the band number (band 2 uses groupBox_14 and band 3 uses
    // groupBox_13), so each row spells them out; the rows cover the first bands and the last two.
    void bandRowMapMatchesTheObjectNames_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("freqKnob");
        QTest::addColumn<QString>("gainEdit");
        QTest::addColumn<QString>("remove");
        QTest::newRow("band 1") << 1 << "groupBox_12"
                                << "checkBox_8"
                                << "comboBox_25"
                                << "comboBox_26"
                                << "gbox2_BL1"
                                << "gbox2_lineEdit2"
                                << "PButton_RemoveEQ_1";
        QTest::newRow("band 2") << 2 << "groupBox_14"
                                << "checkBox_10"
                                << "comboBox_31"
                                << "comboBox_32"
                                << "gbox3_BL1"
                                << "gbox3_lineEdit2"
                                << "PButton_RemoveEQ_2";
        QTest::newRow("band 3") << 3 << "groupBox_13"
                                << "checkBox_9"
                                << "comboBox_28"
                                << "comboBox_29"
                                << "gbox4_BL1"
                                << "gbox4_lineEdit2"
                                << "PButton_RemoveEQ_3";
        QTest::newRow("band 4") << 4 << "groupBox_15"
                                << "checkBox_11"
                                << "comboBox_34"
                                << "comboBox_35"
                                << "gbox3_BL1_2"
                                << "gbox3_lineEdit2_2"
                                << "PButton_RemoveEQ_4";
        QTest::newRow("band 10") << 10 << "groupBox_21"
                                 << "checkBox_17"
                                 << "comboBox_52"
                                 << "comboBox_53"
                                 << "gbox3_BL1_8"
                                 << "gbox3_lineEdit2_8"
                                 << "PButton_RemoveEQ_10";
        QTest::newRow("band 11") << 11 << "groupBox_22"
                                 << "checkBox_18"
                                 << "comboBox_55"
                                 << "comboBox_56"
                                 << "gbox3_BL1_9"
                                 << "gbox3_lineEdit2_9"
                                 << "PButton_RemoveEQ_11";
    }

    // Each widget is looked up inside its own row box, so a widget from another row with the same
    // class would not match. For band 1 the number label must read " 2 ", and for band 10 it must
    // read " 11 " in 9 pt, against 12 pt for bands below 9.
    void bandRowMapMatchesTheObjectNames()
    {
        QFETCH(int, band);
        QFETCH(QString, row);
        QFETCH(QString, enable);
        QFETCH(QString, type);
        QFETCH(QString, caption);
        QFETCH(QString, freqKnob);
        QFETCH(QString, gainEdit);
        QFETCH(QString, remove);
        auto w = startFreshWindow(1);
        const BandRowWidgets r = MainWindowTestAccess::ui(*w)->bandRow(band);
        QCOMPARE(r.band, band);
        QCOMPARE(w->findChild<QGroupBox*>(row), r.row);
        QCOMPARE(r.row->findChild<CustomCheckBox*>(enable), r.enableBox);
        QCOMPARE(r.row->findChild<QComboBox*>(type), r.typeCombo);
        QCOMPARE(r.row->findChild<QComboBox*>(caption), r.captionCombo);
        QCOMPARE(r.row->findChild<Balance2*>(freqKnob), r.freqKnob);
        QCOMPARE(r.row->findChild<CustomLineEdit*>(gainEdit), r.gainEdit);
        QCOMPARE(r.row->findChild<CustomPushButton*>(remove), r.removeButton);
        QCOMPARE(r.numberLabel->text(), QStringLiteral(" %1 ").arg(band + 1));
        QCOMPARE(r.numberLabel->font().pointSize(), band >= 9 ? 9 : 12);
        QCOMPARE(r.typeCombo->count(), 5);
        QCOMPARE(r.captionCombo->count(), 2);
        // Band numbers 0 and 12 fall outside the map and give a null row instead of a widget.
        QCOMPARE(MainWindowTestAccess::ui(*w)->bandRow(0).row, static_cast<QGroupBox*>(nullptr));
        QCOMPARE(MainWindowTestAccess::ui(*w)->bandRow(12).row, static_cast<QGroupBox*>(nullptr));
    }

    // Counts are taken under centralwidget, so any widget created outside the form tree changes
    // them and fails this test.
    void formHoldsItsWidgetClasses()
    {
        auto w = startFreshWindow(1);
        QWidget* form = MainWindowTestAccess::ui(*w)->centralwidget;
        QCOMPARE(form->findChildren<Balance1*>().size(), 12);
        QCOMPARE(form->findChildren<Balance2*>().size(), 11);
        QCOMPARE(form->findChildren<Balance*>().size(), 11);
        QCOMPARE(form->findChildren<CustomCheckBox*>().size(), 18);
        QCOMPARE(form->findChildren<CustomLineEdit*>().size(), 34);
        // 17 of the form, the sidebar's two add buttons
        QCOMPARE(form->findChildren<CustomPushButton*>().size(), 19);
        QCOMPARE(form->findChildren<QGroupBox*>().size(), 14);
        QCOMPARE(form->findChildren<Workspace*>().size(), 1);
        QCOMPARE(MainWindowTestAccess::ui(*w)->widget->objectName(), QStringLiteral("widget"));
    }

    void sizesAndLimits()
    {
        // The 1114×691 minimum stops the 600×400 resize, so both sides stay at or above it.
        auto w = startFreshWindow(1);
        QCOMPARE(w->minimumSize(), QSize(1114, 691));
        w->resize(600, 400);
        QVERIFY(w->width() >= 1114 && w->height() >= 691);
        w->resize(1500, 900);
        // Lets the layout handle the 1500×900 resize before widths are read; the sidebar stays 213
        // wide instead of growing.
        QCoreApplication::processEvents();
        QCOMPARE(MainWindowTestAccess::ui(*w)->widget->width(), 213);
        QCOMPARE(MainWindowTestAccess::ui(*w)->widget->minimumSize(), QSize(213, 570));
        QCOMPARE(MainWindowTestAccess::ui(*w)->groupBox->minimumSize(), QSize(780, 410));
        QCOMPARE(MainWindowTestAccess::ui(*w)->scrollArea->minimumSize(), QSize(880, 200));
        QCOMPARE(MainWindowTestAccess::ui(*w)->splitter->orientation(), Qt::Vertical);
        QCOMPARE(MainWindowTestAccess::ui(*w)->splitter->handleWidth(), 10);
        QCOMPARE(MainWindowTestAccess::ui(*w)->label_29->size(), QSize(213, 60));
        QCOMPARE(MainWindowTestAccess::ui(*w)->widget_2->maximumHeight(), 60);
        // The header row and band rows are fixed at a height of 60, with minimum equal to maximum.
        for (QGroupBox* row :
             {MainWindowTestAccess::ui(*w)->groupBox_4, MainWindowTestAccess::ui(*w)->groupBox_12,
              MainWindowTestAccess::ui(*w)->groupBox_22, MainWindowTestAccess::ui(*w)->groupBox_23}) {
            QCOMPARE(row->minimumHeight(), 60);
            QCOMPARE(row->maximumHeight(), 60);
        }
        // kept as the form sets them: a maximum below the minimum
        QCOMPARE(MainWindowTestAccess::ui(*w)->toolButton_3->minimumWidth(), 60);
        QCOMPARE(MainWindowTestAccess::ui(*w)->toolButton_3->maximumWidth(), 30);
        QCOMPARE(MainWindowTestAccess::ui(*w)->checkBox_EQ->minimumWidth(), 180);
        QCOMPARE(MainWindowTestAccess::ui(*w)->checkBox_EQ->maximumWidth(), 145);
        QCOMPARE(w->windowTitle(), QStringLiteral("Kovalin Orvessa"));
        // The save button exists but is hidden, and the accessor returns that same widget.
        QVERIFY(!MainWindowTestAccess::ui(*w)->PButton_Set_2->isVisible());
        QCOMPARE(MainWindowTestAccess::saveButton(*w),
                 static_cast<QPushButton*>(MainWindowTestAccess::ui(*w)->PButton_Set_2));
    }

    // Language 1 gives the English texts and 0 the Chinese ones; the padding spaces are part of
    // each text.
    void statusBarOrderAndTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << 1
                                 << QStringList{"   Device   ", "   Disconnected   ", "   Audio Code   ",
                                                "   Sample   ", "   EQ Max NUM:10   "};
        QTest::newRow("Chinese") << 0
                                 << QStringList{QString::fromUtf8("   机型   "),
                                                QString::fromUtf8("   未连接   "),
                                                QString::fromUtf8("   音频编码   "),
                                                QString::fromUtf8("   采样率   "),
                                                QString::fromUtf8("   EQ最大支持段数:10   ")};
    }

    void statusBarOrderAndTexts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        auto w = startFreshWindow(language);
        // Six labels against five expected texts: the loop stops at texts.size(), and eqNumLabel
        // is checked on its own below.
        const QList<QLabel*> labels{modelLabel,      connectionLabel, audioCodeLabel,
                                    sampleRateLabel, eqMaxLabel,      eqNumLabel};
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(labels[i]->text(), texts[i]);
        // the start configuration has band 1 switched on
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:1   "));
        // Checks the first five labels' parent and the left-to-right order of all six, pair by
        // pair, so a label added out of place fails with its own text in the message.
        for (int i = 0; i + 1 < labels.size(); ++i) {
            QCOMPARE(labels[i]->parentWidget(),
                     static_cast<QWidget*>(MainWindowTestAccess::ui(*w)->statusbar));
            QVERIFY2(labels[i]->x() < labels[i + 1]->x(), qPrintable(labels[i]->text()));
        }
        // The device EQ label has its text for the language but stays hidden until a device is
        // connected.
        QVERIFY(!deviceEqLabel->isVisible());
        QCOMPARE(deviceEqLabel->text(),
                 language == 1 ? QStringLiteral("   DeviceEQ:ON   ") : QString::fromUtf8("   设备EQ:开   "));
        // The stored maximum and the "EQ Max NUM:10" text agree.
        QCOMPARE(status_bar_value.eq_max_num, 10);
    }

    void menuEntriesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("import");
        QTest::addColumn<QStringList>("exportEntries");
        QTest::addColumn<QStringList>("help");
        QTest::addColumn<QString>("importTip");
        QTest::addColumn<QString>("saveTip");
        const QStringList chineseImport{QString::fromUtf8("导入目标曲线"),
                                        QString::fromUtf8("导入源频响曲线"),
                                        QString::fromUtf8("导入滤波参数")};
        const QStringList chineseExport{QString::fromUtf8("导出频响曲线"), QString::fromUtf8("导出滤波参数")};
        const QStringList chineseHelp{QString::fromUtf8("使用指南"), QString::fromUtf8("问题反馈")};
        QTest::newRow("English") << 1 << QStringList{"Target", "SourceFR", "Import Filters"}
                                 << QStringList{"Export filter FR", "Export filters"}
                                 << QStringList{"Reference Guide", "Problem feedback"} << "Import"
                                 << "Save curren config(Ctrl+S)";
        QTest::newRow("Chinese") << 0 << chineseImport << chineseExport << chineseHelp
                                 << QString::fromUtf8("导入") << QString::fromUtf8("保存当前配置(Ctrl+S)");
        // The language switch at the end of construction gives the menu buttons
        // the Chinese tool tips; the save button's tip is for 0 and 1 only.
        QTest::newRow("other value") << 2 << chineseImport << chineseExport << chineseHelp
                                     << QString::fromUtf8("导入") << QString();
    }

    void menuEntriesFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, import);
        QFETCH(QStringList, exportEntries);
        QFETCH(QStringList, help);
        QFETCH(QString, importTip);
        QFETCH(QString, saveTip);
        auto w = startFreshWindow(language);
        // Each tool button must carry the window's own menu object, not a copy, so the entries
        // compared below are the ones a click shows.
        QCOMPARE(MainWindowTestAccess::ui(*w)->importToolButton->menu(),
                 MainWindowTestAccess::importMenu(*w));
        QCOMPARE(MainWindowTestAccess::ui(*w)->toolButton_2->menu(), MainWindowTestAccess::exportMenu(*w));
        QCOMPARE(MainWindowTestAccess::ui(*w)->toolButton_3->menu(), MainWindowTestAccess::helpMenu(*w));
        QCOMPARE(menuTexts(MainWindowTestAccess::importMenu(*w)), import);
        QCOMPARE(menuTexts(MainWindowTestAccess::exportMenu(*w)), exportEntries);
        QCOMPARE(menuTexts(MainWindowTestAccess::helpMenu(*w)), help);
        QCOMPARE(MainWindowTestAccess::ui(*w)->importToolButton->toolTip(), importTip);
        QCOMPARE(MainWindowTestAccess::ui(*w)->PButton_Set_2->toolTip(), saveTip);
        // InstantPopup opens the import menu on a plain click, with no separate arrow.
        QCOMPARE(MainWindowTestAccess::ui(*w)->importToolButton->popupMode(), QToolButton::InstantPopup);
    }

    // A fresh window has exactly one local radio, "Default", checked and named RadioButton_0.
    void sidebarShowsTheDefaultConfigurationSelected()
    {
        auto w = startFreshWindow(1);
        Workspace* sidebar = MainWindowTestAccess::ui(*w)->widget;
        QCOMPARE(sidebar->ui->label->text(), QStringLiteral("Local Config"));
        QCOMPARE(sidebar->ui->label_2->text(), QStringLiteral("User Config"));
        QCOMPARE(sidebar->ui->PButton_Add_2->toolTip(), QStringLiteral("Input"));
        QCOMPARE(sidebar->localRadios().size(), 1);
        QCOMPARE(sidebar->localRadios().first()->text(), QStringLiteral("Default"));
        QVERIFY(sidebar->localRadios().first()->isChecked());
        QCOMPARE(sidebar->localRadios().first()->objectName(), QStringLiteral("RadioButton_0"));
    }

    // The map holds row:mode lines. Mode 0 gives L+R and 1 gives L/R, and a map with no entry for
    // row 0 also gives L+R. With no file the map is created holding 0:1, so the window shows L/R.
    void channelModeFollowsTheStoredMode_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("rightSwitchShown");
        QTest::newRow("no file: created with 0:1") << QByteArray() << "L/R" << true;
        QTest::newRow("stored L+R") << QByteArray("0:0\n") << "L+R" << false;
        QTest::newRow("stored L/R") << QByteArray("0:1\n") << "L/R" << true;
        QTest::newRow("no entry for row 0") << QByteArray("1:1\n") << "L+R" << false;
    }

    void channelModeFollowsTheStoredMode()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, mode);
        QFETCH(bool, rightSwitchShown);
        auto w = startFreshWindow(1, map);
        QCOMPARE(MainWindowTestAccess::channelModeCombo(*w)->currentText(), mode);
        // The right channel button is shown only in L/R mode.
        QCOMPARE(MainWindowTestAccess::rightChannelButton(*w)->isVisible(), rightSwitchShown);
        // By the time startFreshWindow returns, construction has finished and has raised
        // mainWindowReady.
        QCOMPARE(mainWindowReady > 0, true);
    }

    // A picture of the window for a look by eye: KO_SCREENSHOT=<file.png>.
    void screenshot()
    {
        const QString path = qEnvironmentVariable("KO_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("KO_SCREENSHOT not set");
        // The three marks are set before the window is built, so the picture is taken with them
        // on.
        SystemSettings::setCombined_Mark(true);
        SystemSettings::setEach_Mark(true);
        SystemSettings::setFiltered_Mark(true);
        auto w = startFreshWindow(1);
        w->resize(1280, 800);
        // Lets the resize reach the layout before grab(), otherwise the picture keeps the old
        // size.
        QCoreApplication::processEvents();
        // save() returns false when the file cannot be written, which fails the test.
        QVERIFY(w->grab().save(path));
    }
};

QTEST_MAIN(tst_mainwindowform)
#include "tst_mainwindowform.moc"
