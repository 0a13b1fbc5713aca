// Widgets whose look is known when they are made get it then: at start each
// is styled once, at its polish, and no sheet reaches it afterwards (a sheet
// set on a styled widget, or on one of its parents, styles it again).
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/CustomCheckBox.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/StylingCount.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QToolButton>

// Each data row starts the window once and checks that every widget of one named group went
// through exactly one styling while the window came up; the row is run both with the program's
// application sheet and with none.
class tst_startstyling : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    // The widgets of a group, looked up on the started window.
    QList<QWidget*> group(const QString& name) const
    {
        Ui_MainWindow* ui = MainWindowTestAccess::ui(*f.w);
        // The sidebar title rows are found by object name under the sidebar; a name that is not
        // found adds a null entry, which the QVERIFY(widget) in the test then fails.
        if (name == QLatin1String("sidebar title rows")) {
            QList<QWidget*> widgets;
            for (const char* child : {"label", "PButton_Add", "label_2", "PButton_Add_2"})
                widgets << f.sidebar()->findChild<QWidget*>(QString::fromLatin1(child));
            return widgets;
        }
        if (name == QLatin1String("layer switches"))
            return {ui->checkBox_target, ui->checkBox_frequency, ui->checkBox_each,
                    ui->checkBox_EQ,     ui->checkBox_combined,  ui->checkBox_open};
        if (name == QLatin1String("menu buttons"))
            return {ui->importToolButton, ui->toolButton_2, ui->toolButton_3};
        if (name == QLatin1String("band enable boxes")) {
            // The group is checkBox plus one enable box for each band from 1 to BandCount.
            QList<QWidget*> widgets{ui->checkBox};
            for (int band = 1; band <= BandCount; ++band)
                widgets << ui->bandRow(band).enableBox;
            return widgets;
        }
        // An unknown group name gives an empty list, which fails the size check in the test.
        return {};
    }

private slots:
    // Stopping the fixture after each row means the next row starts a new window, counted from
    // zero.
    void cleanup() { f.stop(); }

    void styledOnceAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("applicationSheet");
        for (const char* name :
             {"sidebar title rows", "layer switches", "menu buttons", "band enable boxes"}) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << MainWindow::applicationStyleSheet();
            QTest::addRow("%s, no application sheet", name) << QString::fromLatin1(name) << QString();
        }
    }

    void styledOnceAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, applicationSheet);
        // The application sheet has to be in place before the start so that the first polish
        // already sees it; the guard clears it even when a check fails, so no later row inherits
        // it.
        qApp->setStyleSheet(applicationSheet);
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // The counter is made before the start so that the polishes done at start are counted;
        // times maps each widget to its count.
        StylingCount styling;
        f.start(1);
        // This lets posted polish and style events run before anything is counted.
        QCoreApplication::processEvents();

        const QList<QWidget*> widgets = group(name);
        // Requiring at least three widgets keeps a mistyped or empty group from passing with
        // nothing checked.
        QVERIFY(widgets.size() >= 3);
        for (const QWidget* widget : widgets) {
            QVERIFY(widget);
            // value() gives 0 for a widget that was never styled, so that widget fails here just
            // as one styled twice does.
            QVERIFY2(styling.times.value(widget) == 1, qPrintable(QStringLiteral("%1 styled %2 times")
                                                                      .arg(widget->objectName())
                                                                      .arg(styling.times.value(widget))));
        }
    }
};

QTEST_MAIN(tst_startstyling)
#include "tst_startstyling.moc"
