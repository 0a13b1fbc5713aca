// A long-used sidebar: a hundred local configurations at start. Each row is
// styled once, where it stays, and its menu is made only when it is opened.
#include "core/presets/LocalConfigFiles.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/widgets/ModalSeam.h"
#include "support/DeviceWindowFixture.h"
#include "support/SidebarAndDevice.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScopeGuard>

namespace {

// Counts, per local row, the times its style was worked out: its polish and
// every change of style (its own sheet, a move under another parent).
class RowStyling : public QObject
{
public:
    QHash<const QObject*, int> times;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) &&
            qobject_cast<CustomRadioButton*>(watched))
            ++times[watched];
        return false;
    }
};

} // namespace

class tst_sidebarrows : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

private slots:
    void cleanup() { f.stop(); }

    void eachRowIsStyledOnce_data()
    {
        QTest::addColumn<QString>("applicationSheet");
        QTest::newRow("no application sheet") << QString();
        // As the program runs: its sheet is set before the window is built.
        QTest::newRow("the program's application sheet") << MainWindow::applicationStyleSheet();
    }

    void eachRowIsStyledOnce()
    {
        QFETCH(QString, applicationSheet);
        qApp->setStyleSheet(applicationSheet);
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        RowStyling styling;
        qApp->installEventFilter(&styling);
        auto removeFilter = qScopeGuard([&styling] { qApp->removeEventFilter(&styling); });
        f.start(1, {{eqConfigFilePath, SidebarAndDevice::namedLocalFile(100)},
                    {eqConfigFilePath_R, SidebarAndDevice::namedLocalFile(100)}});
        QCoreApplication::processEvents();

        const auto rows = f.sidebar()->localRadios();
        QCOMPARE(rows.size(), 100);
        for (const auto* row : rows)
            QVERIFY2(styling.times.value(row) == 1, qPrintable(QStringLiteral("%1 styled %2 times")
                                                                   .arg(row->objectName())
                                                                   .arg(styling.times.value(row))));
    }

    void aRowsMenuIsMadeWhenOpened()
    {
        f.start(1, {{eqConfigFilePath, SidebarAndDevice::namedLocalFile(100)},
                    {eqConfigFilePath_R, SidebarAndDevice::namedLocalFile(100)}});
        const auto rows = f.sidebar()->localRadios();
        for (const auto* row : rows)
            QVERIFY(row->findChildren<QMenu*>().isEmpty());

        QStringList entries;
        auto previous = ModalSeam::setMenuHook([&entries](QMenu* menu) -> QAction* {
            for (const QAction* action : menu->actions())
                entries << action->text();
            return nullptr;
        });
        auto restore = qScopeGuard([&previous] { ModalSeam::setMenuHook(std::move(previous)); });
        CustomRadioButton* row = rows.at(3);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(row, &event);
        QCOMPARE(entries, QStringList({"Store to device", "Rename", "Delete"}));
        QCOMPARE(row->findChildren<QMenu*>().size(), 1);
        QVERIFY(rows.at(4)->findChildren<QMenu*>().isEmpty());

        // Opened again, the same menu.
        entries.clear();
        QCoreApplication::sendEvent(row, &event);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(row->findChildren<QMenu*>().size(), 1);
    }
};

QTEST_MAIN(tst_sidebarrows)
#include "tst_sidebarrows.moc"
