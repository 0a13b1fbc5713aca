#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "core/model/DeviceState.h"
#include "core/presets/UiConfigMap.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/AppFont.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomScrollArea.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

// What the window shows at its default size, in the program's own font: the
// layer switches' captions beside their indicators, and nothing of the window
// below its status bar.
class tst_mainwindowlayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        Q_INIT_RESOURCE(fonts);
        QVERIFY(
            installApplicationFont(QStringLiteral(":ThirdPartyResources/fonts/SourceHanSansCN-Bold.ttf")));
    }

    // At the default size nothing of the window shows below the top of its
    // status bar, and nothing spills out of the scroll area's viewport.
    void nothingShowsBelowTheStatusBar_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("channelModes");
        QTest::newRow("English, L+R") << 1 << QByteArray();
        QTest::newRow("Chinese, L/R") << 0 << QByteArray("0:1\n");
    }
    void nothingShowsBelowTheStatusBar()
    {
        QFETCH(int, language);
        QFETCH(QByteArray, channelModes);
        auto w = startFreshWindow(language, channelModes);
        QCOMPARE(w->size(), QSize(1114, 691));
        QStatusBar* bar = w->statusBar();
        QVERIFY(bar->isVisible());
        // the bar shows its texts only (no size grip in the window's grey)
        for (QWidget* child : bar->findChildren<QWidget*>())
            QVERIFY2(!child->isVisible() || qobject_cast<QLabel*>(child), child->metaObject()->className());
        QCOMPARE(bar->geometry().bottom(), w->rect().bottom());
        const QRect viewport(
            MainWindowTestAccess::ui(*w)->scrollArea->viewport()->mapTo(w.get(), QPoint(0, 0)),
            MainWindowTestAccess::ui(*w)->scrollArea->viewport()->size());
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->isWindow() || child == bar || bar->isAncestorOf(child))
                continue;
            const QRect shown(child->mapTo(w.get(), QPoint(0, 0)), child->size());
            // what lies in the band panel is clipped to its viewport
            const QRect visible =
                MainWindowTestAccess::ui(*w)->scrollArea->isAncestorOf(child) &&
                        MainWindowTestAccess::ui(*w)->scrollAreaWidgetContents->isAncestorOf(child)
                    ? shown & viewport
                    : shown;
            if (visible.isEmpty())
                continue;
            QVERIFY2(visible.bottom() < bar->geometry().top(),
                     qPrintable(
                         QStringLiteral("%1 (%2) reaches y %3, the status bar starts at %4")
                             .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()))
                             .arg(visible.bottom())
                             .arg(bar->geometry().top())));
        }
    }

    // The Raw/Compensated switch shows its state in an indicator beside its
    // caption, in both states, as the other layer switches do.
    void rawSwitchIndicatorBesideItsText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("checked");
        QTest::newRow("English, Raw") << 1 << false;
        QTest::newRow("English, Compensated") << 1 << true;
        QTest::newRow("Chinese, Raw") << 0 << false;
        QTest::newRow("Chinese, Compensated") << 0 << true;
    }
    void rawSwitchIndicatorBesideItsText()
    {
        QFETCH(int, language);
        QFETCH(bool, checked);
        auto w = startFreshWindow(language);
        QCheckBox* box = MainWindowTestAccess::ui(*w)->checkBox_open;
        if (box->isChecked() != checked)
            QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), checked);
        QCoreApplication::processEvents();
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        option.state |= checked ? QStyle::State_On : QStyle::State_Off;
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        QVERIFY2(
            indicator.width() >= 20 && indicator.height() >= 10,
            qPrintable(QStringLiteral("indicator %1x%2").arg(indicator.width()).arg(indicator.height())));
        QVERIFY(!indicator.intersects(contents));
        // the caption fits beside it
        QVERIFY2(contents.width() >= box->fontMetrics().horizontalAdvance(box->text()),
                 qPrintable(QStringLiteral("%1 px for \"%2\" (%3 px)")
                                .arg(contents.width())
                                .arg(box->text())
                                .arg(box->fontMetrics().horizontalAdvance(box->text()))));
        // each state has its own image, like the other layer switches
        QVERIFY(box->styleSheet().contains(QLatin1String("indicator:checked")));
        QVERIFY(box->styleSheet().contains(QLatin1String("indicator:unchecked")));
        QCOMPARE(box->styleSheet(),
                 MainWindowTestAccess::ui(*w)->checkBox_target->styleSheet().replace(
                     QLatin1String("rgb(216, 216, 216)"), QLatin1String("rgb(255, 255, 255)")));
    }
};

QTEST_MAIN(tst_mainwindowlayout)
#include "tst_mainwindowlayout.moc"
