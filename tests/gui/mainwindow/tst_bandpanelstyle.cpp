// The band rows' combos, remove buttons and enable boxes take their look from
// the band panel's sheet, and look as they did with a sheet of their own each.
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/StylingCount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

// The look these widgets had from sheets of their own.
const char* const kComboLook =
    "QComboBox{border: none;color: rgb(216,216,216);}\n"
    "QComboBox[hasFocus=\"false\"]{border: none;color: rgb(216,216,216);}\n"
    "QComboBox[hasFocus=\"true\"]{color: rgb(216,216,216);border: 2px solid rgb(172,172,172);"
    "border-radius: 5px;}\n"
    "QComboBox::drop-down{border: none;}\n"
    "QComboBox::down-arrow{image: url(:ThirdPartyResources/images/down_arrow.png);width: 10px;}\n"
    "QComboBox QAbstractItemView{outline: 0px solid gray;border: 1px solid rgb(172,172,172);"
    "color: rgb(216,216,216);background-color: rgb(0,0,0);selection-background-color: rgb(66,66,66);}\n"
    "QComboBox QAbstractItemView::item{height: 25px;padding-top: 2px;padding-bottom: 2px;}\n"
    "QComboBox QAbstractItemView::item:hover{color: rgb(216,216,216);background-color: rgb(66,66,66);}\n"
    "QComboBox QAbstractItemView::item:selected{color: rgb(216,216,216);background-color: rgb(66,66,66);}";

const char* const kRemoveLook =
    "QPushButton{border: none;image: url(:ThirdPartyResources/images/close1.png);}\n"
    "QPushButton:hover{border: 2px solid rgb(56,56,56);border-radius: 5px;}";

const char* const kEnableLook =
    "QCheckBox::indicator{width: 22px;height: 22px;padding-top: 2px;padding-bottom: 2px;}"
    "QCheckBox::indicator:unchecked{image: url(:ThirdPartyResources/images/1-unchecked.png);}"
    "QCheckBox::indicator:checked{image: url(:ThirdPartyResources/images/1-checked.png);}";

} // namespace

class tst_bandpanelstyle : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

private slots:
    void cleanup() { f.stop(); }

    void gainFieldsStyledOnce_data()
    {
        QTest::addColumn<QString>("applicationSheet");
        QTest::newRow("no application sheet") << QString();
        QTest::newRow("the program's application sheet") << MainWindow::applicationStyleSheet();
    }

    // A band whose type has a gain shows its gain caption and field as they
    // were made: its first type sets nothing again.
    void gainFieldsStyledOnce()
    {
        QFETCH(QString, applicationSheet);
        qApp->setStyleSheet(applicationSheet);
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        StylingCount styling;
        f.start(1);
        QCoreApplication::processEvents();

        int withGain = 0;
        for (int band = 1; band <= BandCount; ++band) {
            const BandRowWidgets row = MainWindowTestAccess::ui(*f.w)->bandRow(band);
            if (!row.gainKnob->isEnabled())
                continue;
            ++withGain;
            for (const QWidget* widget :
                 {static_cast<QWidget*>(row.gainCaption), static_cast<QWidget*>(row.gainEdit)})
                QVERIFY2(styling.times.value(widget) == 1, qPrintable(QStringLiteral("%1 styled %2 times")
                                                                          .arg(widget->objectName())
                                                                          .arg(styling.times.value(widget))));
        }
        QVERIFY(withGain >= 2);
    }

    void looksAsWithItsOwnSheet_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("part");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("unchecked");
        // part: 0 type combo, 1 caption combo, 2 remove button, 3 enable box,
        // 4 the preamplification's enable box
        QTest::newRow("type combo") << 1 << 0 << false << false;
        QTest::newRow("type combo with the focus") << 2 << 0 << true << false;
        QTest::newRow("caption combo") << 3 << 1 << false << false;
        QTest::newRow("caption combo with the focus") << 4 << 1 << true << false;
        QTest::newRow("remove button") << 5 << 2 << false << false;
        QTest::newRow("last row's remove button") << BandCount << 2 << false << false;
        QTest::newRow("enable box") << 2 << 3 << false << false;
        QTest::newRow("enable box, unchecked") << 3 << 3 << false << true;
        QTest::newRow("last row's enable box, unchecked") << BandCount << 3 << false << true;
        QTest::newRow("preamplification's enable box") << 1 << 4 << false << false;
        QTest::newRow("preamplification's enable box, unchecked") << 1 << 4 << false << true;
    }

    void looksAsWithItsOwnSheet()
    {
        QFETCH(int, band);
        QFETCH(int, part);
        QFETCH(bool, focused);
        QFETCH(bool, unchecked);
        qApp->setStyleSheet(MainWindow::applicationStyleSheet());
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        f.start(1);
        const BandRowWidgets row = MainWindowTestAccess::ui(*f.w)->bandRow(band);
        QWidget* const parts[] = {row.typeCombo, row.captionCombo, row.removeButton, row.enableBox,
                                  MainWindowTestAccess::ui(*f.w)->checkBox};
        QWidget* widget = parts[part];
        // Styled by the panel alone: one sheet for all of them, parsed once.
        QVERIFY(widget->styleSheet().isEmpty());
        if (focused) {
            QApplication::setActiveWindow(f.w.get());
            widget->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(widget->hasFocus());
            // The focus look is picked by a property selector: worked out again.
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // Only the picture of the state is wanted, not what unchecking does.
            const QSignalBlocker quiet(box);
            box->setChecked(!unchecked);
        }
        // A combo works out its size again when its style changes: both looks
        // are taken at the size the panel gave it.
        widget->setFixedSize(widget->size());
        const QImage panelLook = widget->grab().toImage();

        const char* const looks[] = {kComboLook, kComboLook, kRemoveLook, kEnableLook, kEnableLook};
        widget->setStyleSheet(QString::fromLatin1(looks[part]));
        const QImage ownLook = widget->grab().toImage();
        QCOMPARE(ownLook.size(), panelLook.size());
        QVERIFY(panelLook == ownLook);
    }
};

QTEST_MAIN(tst_bandpanelstyle)
#include "tst_bandpanelstyle.moc"
