/*
 * Checks FramelessHelper on a borderless CountingFrame. The tests cover which points count as
 * edges, how drags in the title band or on an edge move or resize the window, and how
 * double-clicks and drags to the screen top maximise and restore it. They also cover how the
 * cursor follows the edges and whether detaching gives the widget back. init builds a fresh window
 * at start and attaches a movable, resizable helper with a 60 px title band before maxSpy starts
 * counting sigMax. The pointer helpers take global points and map them into the window, so a point
 * keeps its screen meaning after the window moves. The macro, defined before the test headers,
 * sends QTest mouse calls through the platform window layer.
 */
#define QTEST_QPA_MOUSE_HANDLING
#include "gui/widgets/FramelessHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A frameless window that counts the mouse events reaching its own handlers.
class CountingFrame : public QWidget
{
public:
    // Stays 0 while the helper takes the pointer events, and counts again once the helper is gone.
    int ownMouseEvents = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++ownMouseEvents; }
    void mouseReleaseEvent(QMouseEvent*) override { ++ownMouseEvents; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++ownMouseEvents; }
    void mouseMoveEvent(QMouseEvent*) override { ++ownMouseEvents; }
};

} // namespace

class TstFrameless : public QObject
{
    Q_OBJECT

    CountingFrame* w = nullptr;
    // Parented to w in init, so deleting w in cleanup deletes the helper too, unless a test has
    // already deleted or replaced it.
    FramelessHelper* helper = nullptr;
    // Created after the setMaximized(w, false) call in init, so it counts only the changes a test
    // makes.
    QSignalSpy* maxSpy = nullptr;
    // The restored geometry each test starts from. Its right() is 499 and its bottom() is 399,
    // while x + width is 500 and y + height is 400.
    const QRect start{100, 100, 400, 300};

    // Maximising fills the primary screen's available area rather than the whole screen.
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Pointer actions in global coordinates, as the window system sends them.
    void press(const QPoint& g) { QTest::mousePress(w, Qt::LeftButton, {}, w->mapFromGlobal(g)); }
    // Moves carry no button, so between a press and a release they act as drags; otherwise they
    // are hovers.
    void move(const QPoint& g) { QTest::mouseMove(w, w->mapFromGlobal(g)); }
    void release(const QPoint& g) { QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(g)); }
    void dclick(const QPoint& g) { QTest::mouseDClick(w, Qt::LeftButton, {}, w->mapFromGlobal(g)); }

    // There is a single move between press and release, so the helper sees the whole displacement
    // in one step.
    void drag(const QPoint& from, const QPoint& to)
    {
        press(from);
        move(to);
        release(to);
    }

private slots:
    void init()
    {
        w = new CountingFrame;
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        w->setMinimumSize(200, 150);
        w->setGeometry(start);
        w->show();
        // Checking the geometry once the window is exposed makes a window that was placed
        // elsewhere fail here, before any helper comparison.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->geometry(), start);
        helper = new FramelessHelper(w);
        helper->attachTo(w);
        // A press less than 60 px below the window top is in the title band; a press at exactly 60
        // px is not.
        helper->setTitleHeight(60);
        helper->setMovable(true);
        helper->setResizable(true);
        // Sets a known restored state before the spy exists.
        helper->setMaximized(w, false);
        maxSpy = new QSignalSpy(helper, &FramelessHelper::sigMax);
    }
    void cleanup()
    {
        // The helper is not deleted here, because it is a child of w and goes with it.
        delete maxSpy;
        delete w;
    }

    // The margin reaches 5 px on either side of each edge. For the left edge at x 100, the points
    // 95 and 105 hit while 94 and 106 miss. The right edge is measured from x + width, which is
    // 500, so 495 and 505 hit and 494 misses. The top and bottom edges work the same way from 100
    // and 400.
    void edgeClassification_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("edges");
        // CountingFrame 100,100 400x300: x + w = 500, y + h = 400.
        QTest::newRow("5 outside left") << QPoint(95, 200) << "left";
        QTest::newRow("5 inside left") << QPoint(105, 200) << "left";
        QTest::newRow("6 outside left") << QPoint(94, 200) << "";
        QTest::newRow("6 inside left") << QPoint(106, 200) << "";
        QTest::newRow("right from x + w, inside") << QPoint(495, 200) << "right";
        QTest::newRow("right from x + w, outside") << QPoint(505, 200) << "right";
        QTest::newRow("6 inside right") << QPoint(494, 200) << "";
        QTest::newRow("top") << QPoint(300, 97) << "top";
        QTest::newRow("bottom") << QPoint(300, 404) << "bottom";
        // A corner sets both of its edges and its own corner flag, so (101, 101) lists left, top
        // and topLeft.
        QTest::newRow("top left") << QPoint(101, 101) << "left top topLeft";
        QTest::newRow("bottom right") << QPoint(500, 400) << "right bottom bottomRight";
        // The side test looks only at x, so a point 500 px below the window still counts as the
        // left edge.
        QTest::newRow("left ignores y") << QPoint(100, 900) << "left";
    }
    void edgeClassification()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, edges);
        EdgeHit hit;
        // classifyEdges works on the start rectangle directly, with no window or pointer involved.
        WidgetData::classifyEdges(hit, point, start);
        QStringList got;
        if (hit.left)
            got << "left";
        if (hit.right)
            got << "right";
        if (hit.top)
            got << "top";
        if (hit.bottom)
            got << "bottom";
        if (hit.topLeft)
            got << "topLeft";
        if (hit.bottomLeft)
            got << "bottomLeft";
        if (hit.topRight)
            got << "topRight";
        if (hit.bottomRight)
            got << "bottomRight";
        QCOMPARE(got.join(' '), edges);
        // anyEdge must be true exactly when at least one flag is set.
        QCOMPARE(hit.anyEdge, !edges.isEmpty());
    }

    void titleBandDragMoves_data()
    {
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("moves");
        QTest::newRow("y 59 is title") << 59 << true;
        QTest::newRow("y 60 is not") << 60 << false;
        QTest::newRow("y 20 is title") << 20 << true;
    }
    void titleBandDragMoves()
    {
        QFETCH(int, pressY);
        QFETCH(bool, moves);
        // The press is 200 px in from the left, clear of both side margins. The drag then goes 40
        // px left and 30 px down.
        const QPoint from = start.topLeft() + QPoint(200, pressY);
        drag(from, from + QPoint(-40, 30));
        QCOMPARE(w->geometry(), moves ? start.translated(-40, 30) : start);
        // The helper must consume the whole title drag, and the drag must not count as a maximise.
        QCOMPARE(w->ownMouseEvents, 0);
        QCOMPARE(maxSpy->count(), 0);
    }

    // A dragged edge lands on the pointer's final position. The right edge dragged to 549 gives a
    // width of 549 - 100 + 1 = 450. The bottom-left corner dragged to (90, 420) gives a left of 90
    // with width 500 - 90 = 410, and a bottom of 420 with height 420 - 100 + 1 = 321. A change
    // that would take a side below the 200x150 minimum is dropped for that side only. From the
    // bottom-right corner to (250, 449), the width would be 151, so only the height changes, to
    // 350.
    void edgeDragResizes_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("result");
        // start: left 100, top 100, right 499, bottom 399; minimum 200x150.
        QTest::newRow("right edge out") << QPoint(499, 250) << QPoint(549, 250) << QRect(100, 100, 450, 300);
        QTest::newRow("left edge in") << QPoint(100, 250) << QPoint(150, 250) << QRect(150, 100, 350, 300);
        QTest::newRow("bottom edge") << QPoint(300, 399) << QPoint(300, 449) << QRect(100, 100, 400, 350);
        QTest::newRow("top edge up") << QPoint(300, 100) << QPoint(300, 80) << QRect(100, 80, 400, 320);
        QTest::newRow("bottom right corner")
            << QPoint(499, 399) << QPoint(519, 429) << QRect(100, 100, 420, 330);
        // (A top-left drag would end with the pointer on the window's origin,
        // which the test library reads as "no position".)
        QTest::newRow("bottom left corner")
            << QPoint(101, 398) << QPoint(90, 420) << QRect(90, 100, 410, 321);
        QTest::newRow("top right corner") << QPoint(498, 101) << QPoint(520, 90) << QRect(100, 90, 421, 310);
        QTest::newRow("right edge below minimum keeps the edge")
            << QPoint(499, 250) << QPoint(250, 250) << start;
        QTest::newRow("left edge below minimum keeps the edge")
            << QPoint(100, 250) << QPoint(350, 250) << start;
        QTest::newRow("bottom right: width too small, height fine")
            << QPoint(499, 399) << QPoint(250, 449) << QRect(100, 100, 400, 350);
        // With the pointer past the left edge, the width would be negative, so nothing changes.
        QTest::newRow("past the opposite edge: unchanged") << QPoint(499, 250) << QPoint(60, 250) << start;
    }
    void edgeDragResizes()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, result);
        drag(from, to);
        QCOMPARE(w->geometry(), result);
    }

    void notResizableMovesNothingOnEdges()
    {
        // With resizing off, an edge press below the title band neither resizes nor moves the
        // window.
        helper->setResizable(false);
        drag(QPoint(499, 250), QPoint(549, 250));
        QCOMPARE(w->geometry(), start);
    }

    void doubleClickMaximisesAndRestores()
    {
        // 30 px down is inside the 60 px title band.
        dclick(start.topLeft() + QPoint(200, 30));
        QCOMPARE(w->geometry(), available());
        QVERIFY(helper->isMaximized(w));
        // The helper sets the geometry itself, and the widget's window state stays WindowNoState.
        QCOMPARE(w->windowState(), Qt::WindowNoState);
        QCOMPARE(maxSpy->count(), 1);
        QCOMPARE(maxSpy->at(0).at(0).toBool(), true);

        // The window now fills the available area, so the second double-click aims at its new
        // title band.
        dclick(available().topLeft() + QPoint(200, 30));
        // Restoring brings back the geometry the window had when it was maximised.
        QCOMPARE(w->geometry(), start);
        QVERIFY(!helper->isMaximized(w));
        QCOMPARE(maxSpy->count(), 2);
        QCOMPARE(maxSpy->at(1).at(0).toBool(), false);
    }

    void doubleClickBelowTitleDoesNothing()
    {
        // 150 px down is below the title band, so neither the geometry nor sigMax changes.
        dclick(start.topLeft() + QPoint(200, 150));
        QCOMPARE(w->geometry(), start);
        QCOMPARE(maxSpy->count(), 0);
    }

    void sigMaxOncePerChange()
    {
        // sigMax fires only on a real change, so setting the current state (false) again emits
        // nothing.
        helper->setMaximized(w, false);
        QCOMPARE(maxSpy->count(), 0);
        helper->setMaximized(w, true);
        helper->setMaximized(w, true);
        QCOMPARE(maxSpy->count(), 1);
        helper->setMaximized(w, false);
        helper->setMaximized(w, false);
        QCOMPARE(maxSpy->count(), 2);
        QWidget other;
        // A widget the helper was never attached to is ignored: it never reads as maximised and no
        // signal goes out.
        helper->setMaximized(&other, true);
        QVERIFY(!helper->isMaximized(&other));
        QCOMPARE(maxSpy->count(), 2);
    }

    void dragToScreenTopMaximisesOnRelease()
    {
        const QPoint from = start.topLeft() + QPoint(200, 20);
        press(from);
        // The pointer reaches global y 4 while the button is held. The window stays where it was,
        // and only the release maximises it.
        move(QPoint(from.x(), 4));
        QCOMPARE(w->geometry(), start);
        release(QPoint(from.x(), 4));
        QCOMPARE(w->geometry(), available());
        QCOMPARE(maxSpy->count(), 1);
    }

    void dragBackDownBeforeReleaseJustMoves()
    {
        const QPoint from = start.topLeft() + QPoint(200, 20);
        press(from);
        move(QPoint(from.x(), 4));
        // Coming back down before the release cancels that. The window then follows the pointer
        // from the press point and ends 50 px below start.
        move(from + QPoint(0, 50));
        release(from + QPoint(0, 50));
        QCOMPARE(w->geometry(), start.translated(0, 50));
        QCOMPARE(maxSpy->count(), 0);
    }

    void dragDownRestoresAMaximisedWindow()
    {
        helper->setMaximized(w, true);
        const QPoint from = available().topLeft() + QPoint(300, 20);
        press(from);
        // A 15 px title drag leaves a maximised window maximised; at 16 px the window is restored
        // to its saved size.
        move(from + QPoint(0, 15));
        QCOMPARE(w->geometry(), available());
        QCOMPARE(maxSpy->count(), 1);
        move(from + QPoint(0, 16));
        QCOMPARE(maxSpy->count(), 2);
        QCOMPARE(w->size(), start.size());
        // The same move goes on as a title drag, holding the window by the press point.
        QCOMPARE(w->pos(), from + QPoint(0, 16) - (from - start.topLeft()));
        release(from + QPoint(0, 16));
        QVERIFY(!helper->isMaximized(w));
    }

    void hoverNeverRestores()
    {
        helper->setMaximized(w, true);
        // Moves without a button over a maximised window's title band restore nothing.
        move(available().topLeft() + QPoint(300, 20));
        move(available().topLeft() + QPoint(300, 300));
        QVERIFY(helper->isMaximized(w));
        QCOMPARE(w->geometry(), available());
    }

    void restoreFromOriginCentres()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        // The window sits at 0,0 when the new helper is attached. Restoring from there centres the
        // saved size on the virtual desktop: on a 1920x1080 desktop that gives (1920 - 400) / 2 =
        // 760 and (1080 - 300) / 2 = 390.
        w->setGeometry(0, 0, 400, 300);
        // Deleting the old helper removes it from w's children, so cleanup does not delete it a
        // second time.
        delete helper;
        helper = new FramelessHelper(w);
        helper->attachTo(w);
        helper->setMaximized(w, true);
        helper->setMaximized(w, false);
        QCOMPARE(w->geometry(), QRect((desktop.width() - 400) / 2, (desktop.height() - 300) / 2, 400, 300));
    }

    void resizeCursorLingers()
    {
        move(QPoint(101, 250));
        // Hovering in the left margin shows the horizontal resize cursor, and the top-left corner
        // shows the diagonal one.
        QCOMPARE(w->cursor().shape(), Qt::SizeHorCursor);
        move(QPoint(101, 101));
        QCOMPARE(w->cursor().shape(), Qt::SizeFDiagCursor);
        move(QPoint(300, 250));
        // Moving into the interior keeps the last resize cursor for a while. It is still there
        // after 100 ms and must be back to the arrow within a second.
        QCOMPARE(w->cursor().shape(), Qt::SizeFDiagCursor);
        QTest::qWait(100);
        QCOMPARE(w->cursor().shape(), Qt::SizeFDiagCursor);
        QTRY_COMPARE_WITH_TIMEOUT(w->cursor().shape(), Qt::ArrowCursor, 1000);
    }

    void leaveUnsetsCursorUnlessPressed()
    {
        move(QPoint(499, 250));
        QCOMPARE(w->cursor().shape(), Qt::SizeHorCursor);
        QEvent leave(QEvent::Leave);
        // A Leave event sent while hovering an edge drops the resize cursor at once.
        QApplication::sendEvent(w, &leave);
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

        move(QPoint(499, 251));
        press(QPoint(499, 251));
        // With the button held on the edge, the same Leave keeps the resize cursor. The release
        // afterwards ends the press.
        QApplication::sendEvent(w, &leave);
        QCOMPARE(w->cursor().shape(), Qt::SizeHorCursor);
        release(QPoint(499, 251));
    }

    // The main window attaches its helper in its constructor and gets its
    // frameless flags afterwards; closing it must still go quietly.
    void windowWithItsHelperCloses()
    {
        auto* window = new QWidget;
        auto* own = new FramelessHelper(window);
        own->attachTo(window);
        // The flags are set after attachTo. The test passes when show, exposure and delete all
        // complete with the helper still attached.
        window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        delete window;
    }

    void detachingGivesTheWidgetBack()
    {
        // Attaching turned mouse tracking on; CountingFrame never does that itself.
        QVERIFY(w->hasMouseTracking());
        delete helper;
        helper = nullptr;
        // Deleting the helper undoes what attaching set: tracking and hover go off, and the flags
        // stay as init set them.
        QVERIFY(!w->hasMouseTracking());
        QVERIFY(!w->testAttribute(Qt::WA_Hover));
        QCOMPARE(w->windowFlags(), Qt::Window | Qt::FramelessWindowHint);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 10));
        // With the helper gone, the press and the release reach CountingFrame's own handlers,
        // which makes two events.
        QCOMPARE(w->ownMouseEvents, 2);
    }
};

QTEST_MAIN(TstFrameless)
#include "tst_frameless.moc"
