// A start with many listed curves: the rows of both curve combos' lists are
// made in their lists and styled once, not again when the combos get their
// look; their close buttons take their look from the list's sheet.
#include "core/curves/CurveChoice.h"
#include "core/curves/CurveListFile.h"
#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/AccountItem.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/StylingCount.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// Counts the curve rows moved under another parent once made.
class CurveRowMoves : public QObject
{
public:
    int moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange && qobject_cast<AccountItem*>(watched))
            ++moves;
        return false;
    }
};

// n listed curves, source and target in turn; their files need not exist.
QByteArray curveList(int n)
{
    QJsonArray entries;
    for (int i = 0; i < n; ++i) {
        const bool source = i % 2 == 0;
        QJsonObject o;
        o.insert("index", i);
        o.insert("name", QStringLiteral("curve%1").arg(i + 1));
        o.insert("path", QStringLiteral("./%1/curve%2.csv").arg(source ? "Frequency" : "Target").arg(i + 1));
        o.insert("type", source ? "fre" : "tar");
        entries.append(o);
    }
    return QJsonDocument(entries).toJson();
}

} // namespace

class tst_curvecombostart : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

private slots:
    void cleanup() { f.stop(); }

    void eachCurveRowIsStyledOnce_data()
    {
        QTest::addColumn<QString>("applicationSheet");
        QTest::newRow("no application sheet") << QString();
        QTest::newRow("the program's application sheet") << MainWindow::applicationStyleSheet();
    }

    void eachCurveRowIsStyledOnce()
    {
        QFETCH(QString, applicationSheet);
        qApp->setStyleSheet(applicationSheet);
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        StylingCount styling([](const QObject* o) { return qobject_cast<const AccountItem*>(o) != nullptr; });
        // No curve chosen: both combos show their placeholder look.
        SystemSettings::setPre_select_fre_index(-1);
        SystemSettings::setPre_select_tar_index(-1);
        f.start(1, {{curveListFilePath, curveList(20)}});
        QVERIFY(!sourceCurveChosen && !targetCurveChosen);
        QCoreApplication::processEvents();

        const auto rows = f.w->findChildren<AccountItem*>();
        QCOMPARE(rows.size(), 20);
        for (const auto* row : rows)
            QVERIFY2(
                styling.times.value(row) == 1,
                qPrintable(
                    QStringLiteral("%1 styled %2 times").arg(row->getName()).arg(styling.times.value(row))));
    }

    // Each row is made under its list's viewport, where it stays: a row made
    // elsewhere and moved there is styled and laid out under both parents.
    void eachCurveRowIsMadeInItsList()
    {
        qApp->setStyleSheet(MainWindow::applicationStyleSheet());
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        CurveRowMoves moves;
        qApp->installEventFilter(&moves);
        auto removeFilter = qScopeGuard([&moves] { qApp->removeEventFilter(&moves); });
        f.start(1, {{curveListFilePath, curveList(20)}});
        QCoreApplication::processEvents();

        QCOMPARE(moves.moves, 0);
        int rows = 0;
        for (QListWidget* list :
             {MainWindowTestAccess::frePopupList(*f.w), MainWindowTestAccess::tarPopupList(*f.w)}) {
            QCOMPARE(list->count(), 10);
            for (int i = 0; i < list->count(); ++i, ++rows)
                QCOMPARE(list->itemWidget(list->item(i))->parentWidget(), list->viewport());
        }
        QCOMPARE(rows, 20);
    }

    // The close buttons' picture is read once for all rows of both lists.
    void closeButtonsShareOnePicture()
    {
        f.start(1, {{curveListFilePath, curveList(8)}});
        const auto rows = f.w->findChildren<AccountItem*>();
        QCOMPARE(rows.size(), 8);
        const QIcon first = rows.first()->closeButton()->icon();
        QVERIFY(!first.isNull());
        QVERIFY(!first.availableSizes().isEmpty());
        for (const AccountItem* row : rows)
            QCOMPARE(row->closeButton()->icon().cacheKey(), first.cacheKey());
    }

    void closeButtonLooksAsWithItsOwnSheet_data()
    {
        QTest::addColumn<bool>("source");
        QTest::addColumn<int>("row");
        QTest::newRow("source list, first row") << true << 0;
        QTest::newRow("target list, last row") << false << 2;
    }

    // The close button's see-through background comes from the list's sheet;
    // it looks as it did with a sheet of its own.
    void closeButtonLooksAsWithItsOwnSheet()
    {
        QFETCH(bool, source);
        QFETCH(int, row);
        qApp->setStyleSheet(MainWindow::applicationStyleSheet());
        auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        f.start(1, {{curveListFilePath, curveList(6)}});
        QListWidget* list =
            source ? MainWindowTestAccess::frePopupList(*f.w) : MainWindowTestAccess::tarPopupList(*f.w);
        QCOMPARE(list->count(), 3);
        auto* item = qobject_cast<AccountItem*>(list->itemWidget(list->item(row)));
        QVERIFY(item);
        QToolButton* button = item->closeButton();
        QVERIFY(button->styleSheet().isEmpty());
        const QImage listLook = button->grab().toImage();

        button->setStyleSheet(QStringLiteral("background-color:transparent;"));
        const QImage ownLook = button->grab().toImage();
        QCOMPARE(ownLook.size(), listLook.size());
        QVERIFY(listLook == ownLook);
    }
};

QTEST_MAIN(tst_curvecombostart)
#include "tst_curvecombostart.moc"
