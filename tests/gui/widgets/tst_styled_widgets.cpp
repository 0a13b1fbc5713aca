/*
 * Checks how the custom widgets treat mouse, wheel and context-menu events compared with plain Qt
 * widgets. The cases cover which events reach a parent, that a custom check box stays down when
 * dragged off, and that a custom push button still clicks while sharing its press. They also check
 * that a custom combo box lets the wheel scroll the surrounding area, and what it logs on presses.
 * make builds a widget by name under an EventRecorder; eventsReachingTheParent drives one action
 * per row and looks for the matching event type. The macro comes before the QtTest include so the
 * mouse helpers deliver through the window system layer.
 */
#define QTEST_QPA_MOUSE_HANDLING
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"
#include "support/ShellTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Top-level parent that records which events come up to it.
class EventRecorder : public QWidget
{
public:
    // Types of the events that reached this parent, in arrival order.
    QList<QEvent::Type> seen;

protected:
    bool event(QEvent* e) override
    {
        // Accepting and returning true ends propagation at this parent; every other type goes to
        // the normal handling.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            seen << e->type();
            e->accept();
            return true;
        default:
            return QWidget::event(e);
        }
    }
};

// Returns nullptr for a name not listed here; each data row uses a listed name.
QWidget* make(const QString& kind, QWidget* parent)
{
    QWidget* w = nullptr;
    if (kind == QLatin1String("CustomCheckBox"))
        w = new CustomCheckBox(parent);
    else if (kind == QLatin1String("QCheckBox"))
        w = new QCheckBox(parent);
    else if (kind == QLatin1String("CustomPushButton"))
        w = new CustomPushButton(parent);
    else if (kind == QLatin1String("QPushButton"))
        w = new QPushButton(parent);
    else if (kind == QLatin1String("CustomComboBox"))
        w = new CustomComboBox(parent);
    else if (kind == QLatin1String("CustomLineEdit"))
        w = new CustomLineEdit(parent);
    else if (kind == QLatin1String("CustomScrollArea"))
        w = new CustomScrollArea(parent);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(QStringLiteral("Box"));
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    return w;
}

} // namespace

class TstStyledWidgets : public QObject
{
    Q_OBJECT

private slots:
    void eventsReachingTheParent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("parentSees");
        // Plain Qt widgets as controls: the fixture sees what they pass on.
        QTest::newRow("QCheckBox: hover move passes") << "QCheckBox"
                                                      << "move-free" << true;
        QTest::newRow("check box: hover move kept") << "CustomCheckBox"
                                                    << "move-free" << false;
        QTest::newRow("check box: drag kept") << "CustomCheckBox"
                                              << "move-held" << false;
        QTest::newRow("QPushButton: press kept") << "QPushButton"
                                                 << "press" << false;
        QTest::newRow("push button: press shared") << "CustomPushButton"
                                                   << "press" << true;
        QTest::newRow("push button: double click kept") << "CustomPushButton"
                                                        << "dclick" << false;
        QTest::newRow("push button: drag kept") << "CustomPushButton"
                                                << "move-held" << false;
        QTest::newRow("combo: context menu consumed") << "CustomComboBox"
                                                      << "context" << false;
        QTest::newRow("combo: left drag kept") << "CustomComboBox"
                                               << "move-held" << false;
        QTest::newRow("combo: hover move passes") << "CustomComboBox"
                                                  << "move-free" << true;
        QTest::newRow("combo: wheel passes") << "CustomComboBox"
                                             << "wheel" << true;
        QTest::newRow("line edit: context menu consumed") << "CustomLineEdit"
                                                          << "context" << false;
        QTest::newRow("scroll area: left press kept") << "CustomScrollArea"
                                                      << "press" << false;
        QTest::newRow("scroll area: right press kept") << "CustomScrollArea"
                                                       << "press-right" << false;
        QTest::newRow("scroll area: double click kept") << "CustomScrollArea"
                                                        << "dclick" << false;
        QTest::newRow("scroll area: drag kept") << "CustomScrollArea"
                                                << "move-held" << false;
        QTest::newRow("scroll area: context menu consumed") << "CustomScrollArea"
                                                            << "context" << false;
    }
    void eventsReachingTheParent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(bool, parentSees);

        EventRecorder parent;
        parent.resize(300, 300);
        // Mouse tracking on both parent and child makes moves without a held button produce
        // MouseMove at all, which the move-free rows rely on.
        parent.setMouseTracking(true);
        QWidget* w = make(kind, &parent);
        w->setGeometry(50, 50, 120, 60);
        w->setMouseTracking(true);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // A scroll area takes mouse input on its viewport, so actions target the viewport once the
        // area itself has its geometry.
        if (auto* area = qobject_cast<QScrollArea*>(w))
            w = area->viewport();
        const QPoint c = w->rect().center();

        if (action == QLatin1String("press")) {
            QTest::mousePress(w, Qt::LeftButton, {}, c);
            QTest::mouseRelease(w, Qt::LeftButton, {}, c);
        } else if (action == QLatin1String("press-right")) {
            QTest::mousePress(w, Qt::RightButton, {}, c);
            QTest::mouseRelease(w, Qt::RightButton, {}, c);
        } else if (action == QLatin1String("dclick")) {
            QTest::mouseDClick(w, Qt::LeftButton, {}, c);
        } else if (action == QLatin1String("move-free")) {
            QTest::mouseMove(w, c);
            QTest::mouseMove(w, c + QPoint(3, 3));
        } else if (action == QLatin1String("move-held")) {
            QTest::mousePress(w, Qt::LeftButton, {}, c);
            // Clearing after the press leaves only the moves and release in seen, so held-drag
            // rows judge the moves and not the press.
            parent.seen.clear();
            QTest::mouseMove(w, c + QPoint(4, 4));
            QTest::mouseMove(w, c + QPoint(8, 8));
            QTest::mouseRelease(w, Qt::LeftButton, {}, c + QPoint(8, 8));
        } else if (action == QLatin1String("wheel")) {
            shelltest::wheel(w, -120, c);
        } else if (action == QLatin1String("context")) {
            // The mouse helpers have no context-menu call, so the event is built with the centre
            // as local and global position and sent directly.
            QContextMenuEvent e(QContextMenuEvent::Mouse, c, w->mapToGlobal(c));
            QApplication::sendEvent(w, &e);
        }
        // A press on a combo can open its popup; closing it keeps the popup from outliving the
        // row.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->hidePopup();

        // Picks the one event type that decides the row, e.g. 'move-held' starts with 'move' and
        // checks MouseMove, while 'press' and 'press-right' both fall through to MouseButtonPress.
        const QEvent::Type expected = action == QLatin1String("context")         ? QEvent::ContextMenu
                                      : action == QLatin1String("wheel")         ? QEvent::Wheel
                                      : action.startsWith(QLatin1String("move")) ? QEvent::MouseMove
                                      : action == QLatin1String("dclick")        ? QEvent::MouseButtonDblClick
                                                                                 : QEvent::MouseButtonPress;
        // Only presence is checked, not how many events of that type arrived.
        QCOMPARE(parent.seen.contains(expected), parentSees);
    }

    void checkBoxDoesNotFollowThePointer()
    {
        EventRecorder parent;
        parent.resize(300, 300);
        auto* box = new CustomCheckBox(&parent);
        box->setText(QStringLiteral("Box"));
        box->setGeometry(50, 50, 100, 30);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(box->isDown());
        // (200, 200) is well outside the 100 by 30 box.
        QTest::mouseMove(box, QPoint(200, 200));
        // A plain check box would pop up when the pointer leaves it.
        QVERIFY(box->isDown());
    }

    void pushButtonStillClicks()
    {
        EventRecorder parent;
        parent.resize(300, 300);
        auto* button = new CustomPushButton(&parent);
        button->setGeometry(50, 50, 25, 25);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        // (14, 12) stays inside the 25 by 25 button, so the release still counts as a click.
        QTest::mouseMove(button, QPoint(14, 12));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(14, 12));
        // The release inside emits clicked once, the press also reaches the parent, and the moves
        // do not.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(parent.seen.count(QEvent::MouseButtonPress), 1);
        QCOMPARE(parent.seen.count(QEvent::MouseMove), 0);
    }

    void comboWheelScrollsTheAreaNotTheSelection_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::newRow("QComboBox changes by the wheel") << false;
        QTest::newRow("CustomComboBox does not") << true;
    }
    void comboWheelScrollsTheAreaNotTheSelection()
    {
        QFETCH(bool, custom);
        QScrollArea area;
        area.resize(200, 200);
        auto* content = new QWidget;
        // Content 1000 px tall in a 200 px area leaves room to scroll down.
        content->setMinimumSize(180, 1000);
        QComboBox* combo = custom ? new CustomComboBox(content) : new QComboBox(content);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // Starting at the middle entry means a change in either direction shows.
        combo->setCurrentIndex(1);
        combo->setGeometry(10, 10, 140, 30);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        shelltest::wheel(combo, -120);
        // Custom: index stays 1 and the area scrolls. Plain: the wheel moves the index and the
        // scroll bar stays at 0.
        QCOMPARE(combo->currentIndex() == 1, custom);
        QCOMPARE(area.verticalScrollBar()->value() > 0, custom);
    }

    void comboPopupToggleLog()
    {
        QWidget host;
        host.resize(300, 300);
        auto* combo = new CustomComboBox(&host);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        combo->setGeometry(10, 10, 140, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::ignoreMessage(QtDebugMsg, "CB_mousePress status: 1");
        QTest::mousePress(combo, Qt::LeftButton, {}, QPoint(20, 15));
        // Closes the popup opened by the press before the release, so later presses start with no
        // popup shown.
        combo->hidePopup();
        QTest::mouseRelease(combo, Qt::LeftButton, {}, QPoint(20, 15));
        // The toggle is now false: a right press logs it without flipping it.
        QTest::ignoreMessage(QtDebugMsg, "CB_mousePress status: 0");
        QTest::mousePress(combo, Qt::RightButton, {}, QPoint(20, 15));
        QTest::mouseRelease(combo, Qt::RightButton, {}, QPoint(20, 15));
        // A left press after the right one still logs 0, showing the right press left the toggle
        // unchanged.
        QTest::ignoreMessage(QtDebugMsg, "CB_mousePress status: 0");
        QTest::mousePress(combo, Qt::LeftButton, {}, QPoint(20, 15));
        // Closes any popup this press opened before the host is destroyed.
        combo->hidePopup();
    }
};

QTEST_MAIN(TstStyledWidgets)
#include "tst_styled_widgets.moc"
