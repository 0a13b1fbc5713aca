/*
 * Drives the three knob widgets, Balance, Balance1 and Balance2, through short text scripts. The
 * tests check their stored values, the values their valueChanged signals carry, their debug lines
 * and their painting. check<Knob> builds a knob on a shown MenuHost, runs the row's setup, starts
 * a signal spy and then runs the action, so only the action's emissions are compared. The painting
 * tests compare what a Balance1 shows against knob().paint drawn straight onto the same
 * background. They do this at plain and fractional scales and in a shown window, with an opaque
 * background set on the knob. The macro sends QTest mouse calls through the platform window layer.
 */
#define QTEST_QPA_MOUSE_HANDLING
#include "gui/widgets/AppFont.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "support/ShellTestSupport.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A top-level host that counts context menus reaching it.
class MenuHost : public QWidget
{
public:
    // Counts each context menu event that reaches the host because no child took it.
    int contextMenus = 0;

protected:
    // Accepting the event here stops it at the host.
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        ++contextMenus;
        e->accept();
    }
};

// Backs the "silent" script op. Each class has its own setter, which the rows show clamps the
// value but emits nothing.
void silentSet(Balance* k, int v)
{
    k->Q_setValue(v);
}
void silentSet(Balance1* k, int v)
{
    k->Line_setValue(v);
}
void silentSet(Balance2* k, int v)
{
    k->Line_setValue(v);
}

// Runs a script such as "range -24 24; set 5; wheel 120; drag -6; dclick".
template <class Knob> void run(Knob* knob, const QString& script)
{
    // Empty pieces are skipped, so an empty script does nothing and a trailing ';' on a setup
    // prefix does no harm.
    const QStringList ops = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& op : ops) {
        // simplified collapses runs of spaces, so w[0] is the command and its arguments follow it.
        const QStringList w = op.simplified().split(QLatin1Char(' '));
        const QString& cmd = w.at(0);
        // Arguments parse as doubles, so "nan" and "1e300" reach the double setters unchanged; the
        // int ops cast the parsed value.
        auto arg = [&w](int i) { return w.at(i).toDouble(); };
        // Recomputed for each op, so every op uses the knob's current rectangle.
        const QPoint centre = knob->rect().center();
        // "range" calls the int overload and "ranged" calls the double one, so both overloads are
        // exercised.
        if (cmd == QLatin1String("range"))
            knob->setRange(int(arg(1)), int(arg(2)));
        else if (cmd == QLatin1String("ranged"))
            knob->setRange(arg(1), arg(2));
        else if (cmd == QLatin1String("min"))
            knob->setMinValue(arg(1));
        else if (cmd == QLatin1String("max"))
            knob->setMaxValue(arg(1));
        else if (cmd == QLatin1String("set"))
            knob->setValue(int(arg(1)));
        else if (cmd == QLatin1String("setd"))
            knob->setValue(arg(1));
        else if (cmd == QLatin1String("silent"))
            silentSet(knob, int(arg(1)));
        else if (cmd == QLatin1String("default"))
            knob->setDefault_value(int(arg(1)));
        else if (cmd == QLatin1String("mouse"))
            knob->setMouse_Disabled(arg(1) != 0);
        else if (cmd == QLatin1String("wheel"))
            shelltest::wheel(knob, int(arg(1)));
        else if (cmd == QLatin1String("drag")) {
            // Press on the centre row, move dy pixels, release.
            QTest::mousePress(knob, Qt::LeftButton, {}, centre);
            // The move is relative to the centre, so a drag of -9 ends 9 px above it.
            QTest::mouseMove(knob, centre + QPoint(0, int(arg(1))));
            QTest::mouseRelease(knob, Qt::LeftButton, {}, centre + QPoint(0, int(arg(1))));
        } else if (cmd == QLatin1String("dragfrom")) {
            // Press off the centre row: the first move jumps by that offset.
            const QPoint from = centre + QPoint(0, int(arg(1)));
            // The press is dy off the centre and the move goes only one pixel further. The jump
            // therefore shows whether a drag is measured from the centre or from the press point.
            // In "press off centre jumps" the value goes from 10 to 11, which matches 17 px above
            // the centre at 9 px a position.
            QTest::mousePress(knob, Qt::LeftButton, {}, from);
            QTest::mouseMove(knob, from + QPoint(0, 1));
            QTest::mouseRelease(knob, Qt::LeftButton, {}, from + QPoint(0, 1));
        } else if (cmd == QLatin1String("press")) {
            // press, move and release are separate ops so that a script can change the input
            // setting between them.
            QTest::mousePress(knob, Qt::LeftButton, {}, centre);
        } else if (cmd == QLatin1String("move")) {
            QTest::mouseMove(knob, centre + QPoint(0, int(arg(1))));
        } else if (cmd == QLatin1String("release")) {
            // The release always happens at the centre, whatever the last move was.
            QTest::mouseRelease(knob, Qt::LeftButton, {}, centre);
        } else if (cmd == QLatin1String("dclick"))
            QTest::mouseDClick(knob, Qt::LeftButton, {}, centre);
        else
            QFAIL(qPrintable(QStringLiteral("unknown op ") + op));
    }
}

// An empty string gives an empty list, so rows that expect no emission write "".
QList<int> ints(const QString& csv)
{
    QList<int> out;
    for (const QString& s : csv.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << s.trimmed().toInt();
    return out;
}

// Takes the first argument of every recorded emission as an int.
QList<int> emitted(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toInt();
    return out;
}

// Counts exact colour matches only, so antialiased shades of the colour are left out.
int countColour(const QImage& image, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == c)
                ++n;
    return n;
}

} // namespace

class TstKnobs : public QObject
{
    Q_OBJECT

    MenuHost* host = nullptr;

    // Pulls the four shared columns and runs one row against a fresh Knob.
    template <class Knob> void check()
    {
        QFETCH(QString, setup);
        QFETCH(QString, action);
        QFETCH(int, value);
        QFETCH(QString, emits);

        // The knob is parented to host, so if a comparison fails and returns early, the knob is
        // still deleted with host in cleanup.
        auto* knob = new Knob(host);
        // Moves without a button reach the knob too, so a stuck drag would show.
        knob->setMouseTracking(true);
        knob->setGeometry(20, 20, 40, 40);
        knob->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        run(knob, setup);
        // Starting the spy only after setup keeps setup's emissions out of the comparison.
        QSignalSpy spy(knob, &Knob::valueChanged);
        run(knob, action);
        // knob().value is the stored position in whole positions; Balance1's signal carries tenths
        // of it.
        QCOMPARE(knob->knob().value, value);
        QCOMPARE(emitted(spy), ints(emits));
        delete knob;
    }

    // Used by all three _data functions, so every row fits check.
    static void columns()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("emits");
    }

private slots:
    // Each test gets a new host, so no knob or count carries over from the previous test.
    void init()
    {
        host = new MenuHost;
        host->resize(200, 200);
        host->show();
    }
    void cleanup()
    {
        delete host;
        host = nullptr;
    }

    void balance_data()
    {
        columns();
        // Q knob: range -1 ... 45, default 22, drag 9 px a position, emits only on change.
        const QString q = QStringLiteral("range -1 45;");
        // A new knob holds -1000, and setting a range does not pull it into the range.
        QTest::newRow("fresh knob: range leaves position") << ""
                                                           << "range -1 45" << -1000 << "";
        // Setting the current value emits nothing. A clamp emits the clamped value: 100 becomes 45
        // and -7 becomes -1.
        QTest::newRow("set current: silent") << q + "set 22"
                                             << "set 22" << 22 << "";
        QTest::newRow("set clamps and emits") << q << "set 100" << 45 << "45";
        QTest::newRow("set below range") << q + "set 5"
                                         << "set -7" << -1 << "-1";
        // The double setter truncates toward zero. 10.9 gives 10, which is unchanged and so
        // silent; -0.9 gives 0. NaN is ignored and 1e300 clamps to 45.
        QTest::newRow("double set truncates to current") << q + "set 10"
                                                         << "setd 10.9" << 10 << "";
        QTest::newRow("double set truncates toward zero") << q + "set 10"
                                                          << "setd -0.9" << 0 << "0";
        QTest::newRow("double set: not a number ignored") << q + "set 10"
                                                          << "setd nan" << 10 << "";
        QTest::newRow("double set: huge clamps") << q + "set 10"
                                                 << "setd 1e300" << 45 << "45";
        QTest::newRow("silent setter") << q + "set 10"
                                       << "silent 30" << 30 << "";
        QTest::newRow("silent setter clamps") << q + "set 10"
                                              << "silent 99" << 45 << "";
        // Ranges whose min is at or above their max are ignored, and so is a min or max that would
        // meet the other end. The range therefore stays -1..45.
        QTest::newRow("empty and inverted ranges ignored") << q + "set 5"
                                                           << "range 5 5; range 10 5; set 100" << 45 << "45";
        QTest::newRow("min at max ignored") << q + "set 0"
                                            << "min 45; set -10" << -1 << "-1";
        QTest::newRow("max at min ignored") << q + "set 0"
                                            << "max -1; set 99" << 45 << "45";
        // An accepted new min does not pull the current value 0 up to 10.
        QTest::newRow("min accepted, position kept") << q + "set 0"
                                                     << "min 10" << 0 << "";
        // From the bottom of the range, one notch (120) moves the value to 0. Two notches (240)
        // and any downward turn are ignored.
        QTest::newRow("wheel notch at min to 2 ignored") << q + "set -1"
                                                         << "wheel 240" << -1 << "";
        QTest::newRow("wheel notch at min to 0") << q + "set -1"
                                                 << "wheel 120" << 0 << "0";
        QTest::newRow("wheel down at min") << q + "set -1"
                                           << "wheel -120" << -1 << "";
        // 23 units is less than a step in either direction.
        QTest::newRow("wheel below a step") << q + "set 5"
                                            << "wheel 23; wheel -23" << 5 << "";
        // A half notch adds half a position, and the result is truncated toward zero. -5 + 0.5 =
        // -4.5 becomes -4, while 5 + 0.5 = 5.5 stays 5 and emits nothing.
        QTest::newRow("wheel fraction from -5") << "range -10 45; set -5"
                                                << "wheel 60" << -4 << "-4";
        QTest::newRow("wheel fraction from 5") << q + "set 5"
                                               << "wheel 60" << 5 << "";
        // Ten notches down from the top of -5..5 leave the value at 5.
        QTest::newRow("end guard at max") << "range -5 5; set 5"
                                          << "wheel -1200" << 5 << "";
        // Drags count 9 px a position: 6 px moves nothing, 9 px up adds one, and 30 px down clamps
        // at -1.
        QTest::newRow("drag 6 px: below one position") << q + "set 0"
                                                       << "drag -6" << 0 << "";
        QTest::newRow("drag 9 px up") << q + "set 0"
                                      << "drag -9" << 1 << "1";
        QTest::newRow("drag down clamps") << q + "set 0"
                                          << "drag 30" << -1 << "-1";
        QTest::newRow("press off centre jumps") << q + "set 10"
                                                << "dragfrom -18" << 11 << "11";
        // A double-click goes to the default 22 and emits only if the value changes. A default of
        // 50, outside the range, is clamped to 45.
        QTest::newRow("double click at default") << q + "set 22"
                                                 << "dclick" << 22 << "";
        QTest::newRow("double click to default") << q + "set 10"
                                                 << "dclick" << 22 << "22";
        QTest::newRow("double click clamps default") << q + "set 10; default 50"
                                                     << "dclick" << 45 << "45";
        // "mouse 0" passes false to setMouse_Disabled, and these rows show that this turns the
        // wheel, drags and double-clicks off. "mouse 1" turns them back on.
        QTest::newRow("input off") << q + "set 10; mouse 0"
                                   << "wheel 120; drag -30; dclick" << 10 << "";
        QTest::newRow("input back on") << q + "set 10; mouse 0"
                                       << "mouse 1; wheel 120" << 11 << "11";
    }
    void balance() { check<Balance>(); }

    void balance1_data()
    {
        columns();
        // Gain knob: range -24 ... 24, signal in tenths, emits on every step.
        const QString g = QStringLiteral("range -24 24;");
        // Balance1 signals its value in tenths. Here, setting a range does pull a fresh knob in:
        // -1000 becomes -24 and -240 is emitted.
        QTest::newRow("fresh knob: range pulls position in") << ""
                                                             << "range -24 24" << -24 << "-240";
        // Its setValue(int) takes tenths and emits on every call, even when nothing changes.
        QTest::newRow("set same twice emits twice") << g << "set -240; set -240" << -24 << "-240,-240";
        // -235 tenths is -23.5, which is stored as -23 but sent as -235.
        QTest::newRow("set tenths truncates") << g << "set -235" << -23 << "-235";
        QTest::newRow("set clamps") << g << "set 300" << 24 << "240";
        // The double setter takes positions: 2.37 becomes 23 tenths and is stored as 2.
        QTest::newRow("double set one decimal") << g << "setd 2.37" << 2 << "23";
        QTest::newRow("double set negative") << g << "setd -2.37" << -2 << "-23";
        QTest::newRow("double set: not a number ignored") << g + "set 50"
                                                          << "setd nan" << 5 << "";
        QTest::newRow("silent setter") << g << "silent 5" << 5 << "";
        QTest::newRow("silent setter clamps") << g << "silent 100" << 24 << "";
        // A range that excludes the current value moves it to the nearest end and emits: 20
        // becomes 10, sent as 100. A range that still contains the value emits nothing.
        QTest::newRow("narrower range moves and emits") << g + "set 200"
                                                        << "range -10 10" << 10 << "100";
        QTest::newRow("min moves position") << g + "set -50"
                                            << "min 0" << 0 << "0";
        QTest::newRow("range inside: no emit") << g + "set 50"
                                               << "range -10 10" << 5 << "";
        // Both "ranged 5 5" and "range 3 1" are ignored.
        QTest::newRow("inverted range ignored") << g + "set 50"
                                                << "ranged 5 5; range 3 1" << 5 << "";
        // At either end, a wheel turn past the end still emits the end value.
        QTest::newRow("wheel down at min emits again") << g + "set -240"
                                                       << "wheel -120" << -24 << "-240";
        QTest::newRow("wheel at max emits again") << g + "set 240"
                                                  << "wheel 120" << 24 << "240";
        // Even a turn smaller than a step emits, here the unchanged -240.
        QTest::newRow("wheel below a step still emits") << g << "wheel 23" << -24 << "-240";
        QTest::newRow("wheel notch") << g + "set 0"
                                     << "wheel 120" << 1 << "10";
        // A wheel fine step is 24 units, worth a fifth of a position. 60 units hold two whole fine
        // steps, which is 0.4 of a position. That is sent as 4 tenths, while the stored value
        // truncates to 0.
        QTest::newRow("wheel fraction") << g + "set 0"
                                        << "wheel 60" << 0 << "4";
        // The rows fit 3 px a position. 6 px up gives 2.0, sent as 20. 7 px down gives about
        // -2.33, sent as -23 and stored as -2.
        QTest::newRow("drag 6 px up") << g + "set 0"
                                      << "drag -6" << 2 << "20";
        QTest::newRow("drag down") << g + "set 0"
                                   << "drag 7" << -2 << "-23";
        // A double-click goes to 0 and emits even when the value is already 0.
        QTest::newRow("double click always emits") << g + "set 0"
                                                   << "dclick" << 0 << "0";
        QTest::newRow("double click resets") << g + "set 50"
                                             << "dclick" << 0 << "0";
        QTest::newRow("input off") << g + "set 50; mouse 0"
                                   << "wheel 120; drag -30; dclick" << 5 << "";
    }
    void balance1() { check<Balance1>(); }

    void balance2_data()
    {
        columns();
        // Frequency knob: range -1 ... 100, default 49, drag 3 px a position.
        const QString f = QStringLiteral("range -1 100;");
        // Balance2, like Balance, leaves a fresh knob's -1000 alone when a range is set, and emits
        // only on a change.
        QTest::newRow("fresh knob: range leaves position") << ""
                                                           << "range -1 100" << -1000 << "";
        QTest::newRow("set current: silent") << f + "set 49"
                                             << "set 49" << 49 << "";
        QTest::newRow("set clamps") << f << "set -50" << -1 << "-1";
        QTest::newRow("silent setter") << f + "set 49"
                                       << "silent 60" << 60 << "";
        // From -1, one notch goes to 0 and two notches are ignored. At 100, a notch up does
        // nothing.
        QTest::newRow("wheel at min to 1 ignored") << f + "set -1"
                                                   << "wheel 240" << -1 << "";
        QTest::newRow("wheel at min to 0") << f + "set -1"
                                           << "wheel 120" << 0 << "0";
        QTest::newRow("wheel at max") << f + "set 100"
                                      << "wheel 120" << 100 << "";
        // At 3 px a position, 6 px up adds two and 2 px adds nothing.
        QTest::newRow("drag 6 px up") << f + "set 49"
                                      << "drag -6" << 51 << "51";
        QTest::newRow("drag 2 px: nothing") << f + "set 49"
                                            << "drag -2" << 49 << "";
        QTest::newRow("double click at default") << f + "set 49"
                                                 << "dclick" << 49 << "";
        QTest::newRow("double click to default") << f + "set 10"
                                                 << "dclick" << 49 << "49";
        QTest::newRow("input off") << f + "set 10; mouse 0"
                                   << "wheel 120; drag -30; dclick" << 10 << "";
        // Turning input off in the middle of a drag stops the drag where it was. The 3 px move has
        // already given 11, and the 30 px move after "mouse 0" changes nothing.
        QTest::newRow("input off during a drag") << f + "set 10"
                                                 << "press; move -3; mouse 0; move -30" << 11 << "11";
        // A release while input is off still ends the drag. After input is turned back on, a move
        // with no button pressed does nothing.
        QTest::newRow("release while off ends the drag")
            << f + "set 10"
            << "press; mouse 0; release; mouse 1; move -9" << 10 << "";
    }
    void balance2() { check<Balance2>(); }

    void simpleSettersStoreOnlyValidValues()
    {
        Balance k;
        // A precision of 4 is refused and 0 is kept; 2 is accepted.
        k.setPrecision(4);
        QCOMPARE(k.knob().precision, 0);
        k.setPrecision(2);
        QCOMPARE(k.knob().precision, 2);
        k.setPressedSpeedValue(1.5);
        QCOMPARE(k.knob().pressedSpeed, 1.5);
        // Balance's size hints and its font pixel size are fixed values.
        QCOMPARE(k.sizeHint(), QSize(200, 200));
        QCOMPARE(k.minimumSizeHint(), QSize(50, 50));
        QCOMPARE(k.font().pixelSize(), 20);
    }

    // The wheel over a knob never scrolls the band area, unless a gain knob
    // is disabled through its own setDisabled.
    void wheelAndBandArea_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("knobMoves");
        QTest::newRow("input on") << "on" << false << true;
        QTest::newRow("input off") << "mouse-off" << false << false;
        QTest::newRow("gain knob disabled") << "disabled" << true << false;
        QTest::newRow("gain knob enabled again") << "re-enabled" << false << true;
    }
    void wheelAndBandArea()
    {
        QFETCH(QString, state);
        QFETCH(bool, scrolls);
        QFETCH(bool, knobMoves);

        // The area is a child of host. Its content is 1000 px tall, so the area can scroll.
        QScrollArea area(host);
        area.setGeometry(0, 0, 200, 200);
        auto* content = new QWidget;
        content->setMinimumSize(180, 1000);
        auto* knob = new Balance1(content);
        knob->setGeometry(20, 20, 40, 40);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        knob->setRange(-24, 24);
        knob->setValue(0);
        // setMouse_Disabled(false) turns input off, but the knob still takes the wheel, so the
        // area does not scroll.
        if (state == QLatin1String("mouse-off"))
            knob->setMouse_Disabled(false);
        // The widget's own setDisabled lets the wheel pass through to the area; setEnabled
        // afterwards undoes that.
        if (state == QLatin1String("disabled") || state == QLatin1String("re-enabled"))
            knob->setDisabled(true);
        if (state == QLatin1String("re-enabled"))
            knob->setEnabled(true);

        // One notch down over the knob. A scroll bar value above 0 means the area scrolled, and a
        // knob value other than 0 means the knob moved.
        shelltest::wheel(knob, -120);
        QCOMPARE(area.verticalScrollBar()->value() > 0, scrolls);
        QCOMPARE(knob->knob().value != 0, knobMoves);
    }

    void rightClickOpensNoMenu()
    {
        auto* k = new Balance2(host);
        k->setGeometry(20, 20, 40, 40);
        k->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        // The knob prints this debug line on a right-click, and ignoreMessage requires that it
        // appears.
        QTest::ignoreMessage(QtDebugMsg, "滚轮鼠标右击");
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), k->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(k, &ev);
        QCOMPARE(host->contextMenus, 0);
        // The knob accepts the event itself, so it never reaches the host's handler.
        QVERIFY(ev.isAccepted());
    }

    void wheelLogLines()
    {
        Balance q(host);
        q.setGeometry(20, 20, 40, 40);
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        q.setRange(-1, 45);
        // Q_setValue sets 3 without emitting anything.
        q.Q_setValue(3);
        // One notch logs the value before the turn and the value after it, 3 and then 4.
        QTest::ignoreMessage(QtDebugMsg, "balance wheel_value =  3");
        QTest::ignoreMessage(QtDebugMsg, "balance currentValue =  4");
        shelltest::wheel(&q, 120);
        QCOMPARE(q.knob().value, 4);
    }

    // The gain knob's two lines at each wheel step, fine steps (a fifth of a
    // position) and the range's ends included: the target as a number prints.
    void gainWheelLogLines_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("valueLine");
        QTest::addColumn<QString>("targetLine");
        // Fine steps are 24 units, worth 0.2 each: 24 gives 11.2, -48 gives -3.4, 72 gives 0.6,
        // and 23 stays at 5. The target is printed before any clamp, so five notches up from 24
        // print 29 and ten notches down from -20 print -30.
        QTest::newRow("notch up") << 11 << 120 << QStringLiteral("balancel1wheel_value 11")
                                  << QStringLiteral("balancel1 12");
        QTest::newRow("notch down below 0")
            << 0 << -120 << QStringLiteral("balancel1wheel_value 0") << QStringLiteral("balancel1 -1");
        QTest::newRow("fine step") << 11 << 24 << QStringLiteral("balancel1wheel_value 11")
                                   << QStringLiteral("balancel1 11.2");
        QTest::newRow("two fine steps down")
            << -3 << -48 << QStringLiteral("balancel1wheel_value -3") << QStringLiteral("balancel1 -3.4");
        QTest::newRow("three fine steps")
            << 0 << 72 << QStringLiteral("balancel1wheel_value 0") << QStringLiteral("balancel1 0.6");
        QTest::newRow("less than a step")
            << 5 << 23 << QStringLiteral("balancel1wheel_value 5") << QStringLiteral("balancel1 5");
        QTest::newRow("past the top")
            << 24 << 600 << QStringLiteral("balancel1wheel_value 24") << QStringLiteral("balancel1 29");
        QTest::newRow("large turn down")
            << -20 << -1200 << QStringLiteral("balancel1wheel_value -20") << QStringLiteral("balancel1 -30");
    }
    void gainWheelLogLines()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(QString, valueLine);
        QFETCH(QString, targetLine);
        Balance1 k(host);
        k.setGeometry(20, 20, 40, 40);
        k.setRange(-24, 24);
        // The value is set silently before the knob is shown, so the only log lines are the
        // wheel's two.
        k.Line_setValue(start);
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(valueLine));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(targetLine));
        // No value is compared here; ignoreMessage fails the test unless both lines appear.
        shelltest::wheel(&k, delta);
    }

    void paintsAtSeveralSizesAndValues_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("doublePercent");
        QTest::newRow("40x40") << QSize(40, 40) << false;
        QTest::newRow("80x80") << QSize(80, 80) << false;
        QTest::newRow("200x120 two-sided") << QSize(200, 120) << true;
        QTest::newRow("300x300") << QSize(300, 300) << false;
    }
    void paintsAtSeveralSizesAndValues()
    {
        QFETCH(QSize, size);
        QFETCH(bool, doublePercent);
        Balance1 k;
        k.resize(size);
        k.setRange(-24, 24);
        k.setDoublePercent(doublePercent);
        const QColor lit(216, 216, 216);
        int previous = -1;
        for (int v : {-240, 0, 240}) {
            k.setValue(v);
            // Each render starts on black, so pixels the knob leaves unpainted stay black.
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::black);
            k.render(&image);
            // The disc sits in the middle.
            QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), QColor(45, 45, 45));
            const int n = countColour(image, lit);
            // Only a single-sided scale must light more as the value rises; the two-sided scale is
            // left out of that check.
            if (!doublePercent)
                QVERIFY2(n > previous, "more of the scale lights up as the value rises");
            previous = n;
        }
        // Every pointer style and the value text paint too.
        k.setShowValue(true);
        // Each pointer style from 0 to 4, with the value shown, must put some pixels of colour
        // 151,151,151 on the image.
        for (int style = 0; style <= 4; ++style) {
            k.setPointerStyle(PointerStyle(style));
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::black);
            k.render(&image);
            QVERIFY(countColour(image, QColor(151, 151, 151)) > 0);
        }
    }

    // A knob on a plain opaque background keeps its disc as a picture: what
    // it shows must be the pixels of the knob drawn directly, wherever it sits,
    // after turns that light or darken ticks and after every change of its look.
    void keptDiscShowsTheDirectPixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("doublePercent");
        QTest::addColumn<int>("pointerStyle");
        QTest::newRow("band knob 40x40")
            << QSize(40, 40) << QPoint(0, 0) << false << int(PointerStyle_Triangle);
        QTest::newRow("band knob placed at 317,211")
            << QSize(40, 40) << QPoint(317, 211) << false << int(PointerStyle_Triangle);
        QTest::newRow("two-sided 90x60")
            << QSize(90, 60) << QPoint(5, 3) << true << int(PointerStyle_IndicatorR);
        QTest::newRow("odd 41x57, line") << QSize(41, 57) << QPoint(0, 0) << false << int(PointerStyle_Line);
        QTest::newRow("200x200 indicator")
            << QSize(200, 200) << QPoint(9, 0) << true << int(PointerStyle_Indicator);
        // A 24x24 knob is too small to keep its disc, but what it shows must still match.
        QTest::newRow("too small to keep 24x24")
            << QSize(24, 24) << QPoint(0, 0) << false << int(PointerStyle_Triangle);
    }
    void keptDiscShowsTheDirectPixels()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, offset);
        QFETCH(bool, doublePercent);
        QFETCH(int, pointerStyle);
        Balance1 k;
        k.resize(size);
        k.setRange(-24, 24);
        k.setDoublePercent(doublePercent);
        k.setPointerStyle(PointerStyle(pointerStyle));
        QColor background(0, 0, 0);
        // The knob is told the background it sits on, which is when it keeps its disc as a
        // picture.
        k.setOpaqueBackground(background);
        // The reference is the knob's own paint on an image filled with the background. It is
        // drawn at the offset inside a larger image, so it lands on the same pixels as render at
        // that offset, and is then cut to the knob's rectangle.
        const auto direct = [&] {
            QImage image(size + QSize(offset.x(), offset.y()), QImage::Format_RGB32);
            image.fill(background);
            QPainter painter(&image);
            painter.translate(offset);
            k.knob().paint(painter, k.width(), k.height());
            painter.end();
            return image.copy(QRect(offset, k.size()));
        };
        // Renders at the offset onto red. Any pixel the knob leaves unpainted shows red and breaks
        // the match, so the kept picture must cover the whole rectangle.
        const auto shown = [&] {
            QImage image(size + QSize(offset.x(), offset.y()), QImage::Format_RGB32);
            image.fill(Qt::red);
            k.render(&image, offset);
            return image.copy(QRect(offset, k.size()));
        };
        // Returns an empty string on a match; otherwise it returns what changed and the current
        // value, so QCOMPARE prints the cause.
        const auto same = [&](const char* what) {
            const QImage expected = direct();
            // Twice: the second showing copies the picture the first made.
            for (int i = 0; i < 2; ++i) {
                if (shown() != expected)
                    return QStringLiteral("%1, value %2").arg(QLatin1String(what)).arg(k.knob().value);
            }
            return QString();
        };
        QCOMPARE(same("first paint"), QString());
        // A notch at a time across the whole range lights and darkens every tick.
        for (int v = -240; v <= 240; v += 10) {
            k.setValue(v);
            QCOMPARE(same("turned up"), QString());
        }
        for (int v = 240; v >= -240; v -= 30) {
            k.setValue(v);
            QCOMPARE(same("turned down"), QString());
        }
        k.setValue(0);
        QCOMPARE(same("centre"), QString());
        // Each setter from here on changes the look, so a picture kept from before the change
        // would fail the next match.
        k.setShowValue(true);
        QCOMPARE(same("value shown"), QString());
        k.setPercentColor(QColor(0, 200, 0));
        QCOMPARE(same("lit colour"), QString());
        k.setTextColor(QColor(60, 10, 10));
        QCOMPARE(same("unlit colour"), QString());
        k.setBorderColor(QColor(200, 0, 200));
        QCOMPARE(same("border colour"), QString());
        k.setBgColor(QColor(10, 20, 90));
        QCOMPARE(same("disc colour"), QString());
        k.setStartAngle(30);
        k.setEndAngle(60);
        QCOMPARE(same("angles"), QString());
        k.setStep(20);
        QCOMPARE(same("tick count"), QString());
        background = QColor(30, 30, 30);
        k.setOpaqueBackground(background);
        QCOMPARE(same("background"), QString());
        // A resize must also discard the kept picture.
        size += QSize(10, 4);
        k.resize(size);
        QCOMPARE(same("resized"), QString());
    }

    // Knobs that look alike share their kept pictures: each must still show
    // its own value, whichever painted first.
    void knobsAlikeShowTheirOwnValues()
    {
        const auto direct = [](const Balance1& k) {
            QImage image(k.size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            k.knob().paint(painter, k.width(), k.height());
            return image;
        };
        const auto shown = [](Balance1& k) {
            QImage image(k.size(), QImage::Format_RGB32);
            image.fill(Qt::red);
            k.render(&image);
            return image;
        };
        Balance1 a;
        Balance1 b;
        // Both knobs get the same size, range and background, so they look alike and may share
        // kept pictures.
        for (Balance1* k : {&a, &b}) {
            k->resize(40, 40);
            k->setRange(-24, 24);
            k->setOpaqueBackground(QColor(0, 0, 0));
        }
        // The two knobs hold opposite values each round, so a picture shared between them would
        // show the wrong value on one of them.
        for (int v : {-240, -60, 0, 5, 120, 240}) {
            a.setValue(v);
            b.setValue(-v);
            QVERIFY2(shown(a) == direct(a), qPrintable(QString::number(v)));
            QVERIFY2(shown(b) == direct(b), qPrintable(QString::number(-v)));
        }
        // With b's lit colour changed, the same value must look different on the two knobs.
        b.setPercentColor(QColor(0, 200, 0));
        a.setValue(100);
        b.setValue(100);
        QVERIFY(shown(a) == direct(a));
        QVERIFY(shown(b) == direct(b));
        QVERIFY(shown(a) != shown(b));
    }

    // At a fractional screen scale a knob starts at a fraction of a device
    // pixel: its kept disc must still show the pixels of the knob drawn
    // directly there, turned and turned back.
    void keptDiscAtFractionalScales_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("1.25, band knob at 317,211") << 1.25 << QSize(40, 40) << QPoint(317, 211);
        QTest::newRow("1.25, band knob at 3,1") << 1.25 << QSize(40, 40) << QPoint(3, 1);
        QTest::newRow("1.0008, band knob at 901,405") << 1.0008 << QSize(40, 40) << QPoint(901, 405);
        QTest::newRow("1.5, 41x57 at 7,5") << 1.5 << QSize(41, 57) << QPoint(7, 5);
        QTest::newRow("0.957, 48x48 at 45,46") << 0.957 << QSize(48, 48) << QPoint(45, 46);
    }
    void keptDiscAtFractionalScales()
    {
        QFETCH(qreal, scale);
        QFETCH(QSize, size);
        QFETCH(QPoint, offset);
        Balance1 k;
        k.resize(size);
        k.setRange(-24, 24);
        k.setPointerStyle(PointerStyle_Triangle);
        k.setOpaqueBackground(QColor(0, 0, 0));
        // The knob's device pixels but its edges, which it covers only in part.
        const QRect inner =
            QRectF(QPointF(offset) * scale, QSizeF(size) * scale).toAlignedRect().adjusted(1, 1, -1, -1);
        // Drawn directly: the same knob on the same black, not filling it
        // itself, which keeps no picture.
        const auto picture = [&](bool kept) {
            // The knob's device pixels, shrunk by one pixel on each side. At scale 1.25, offset
            // (3, 1) and size 40x40, the knob covers device x 3.75 to 53.75 and y 1.25 to 51.25.
            // The aligned rect is (3, 1, 51, 51), and trimming one pixel on each side leaves (4,
            // 2, 49, 49). The image is the knob plus the offset plus two logical pixels, scaled to
            // device size.
            QImage image((QSizeF(size + QSize(offset.x() + 2, offset.y() + 2)) * scale).toSize(),
                         QImage::Format_RGB32);
            // With the pixel ratio set, render takes the offset in logical coordinates and the
            // painter scales by the ratio.
            image.setDevicePixelRatio(scale);
            image.fill(Qt::black);
            // An invalid colour turns the opaque background off, which gives the directly drawn
            // reference; black turns it back on.
            k.setOpaqueBackground(kept ? QColor(0, 0, 0) : QColor());
            // DrawChildren alone leaves out DrawWindowBackground, so the widget does not fill
            // itself and the black comes only from the image.
            k.render(&image, offset, QRegion(), QWidget::DrawChildren);
            // The ratio goes back to 1.0 so that copy(inner) works in device pixels.
            image.setDevicePixelRatio(1.0);
            return image.copy(inner);
        };
        // Turned up to the top, down to the bottom, and back to 0.
        for (int v : {0, 120, 240, -90, -240, 0}) {
            k.setValue(v);
            // The reference is drawn without a kept picture before each pair of kept showings.
            const QImage direct = picture(false);
            // Twice: the second showing copies the picture the first made.
            for (int i = 0; i < 2; ++i)
                QVERIFY2(picture(true) == direct, qPrintable(QStringLiteral("value %1").arg(v)));
        }
    }

    // Turned in a shown window, a knob on a plain background repaints from its
    // kept disc: what the window shows must be the knob drawn afresh at its
    // place after each paint, however many notches came between two paints.
    void turnsShowTheWholeKnob_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("doublePercent");
        QTest::addColumn<int>("pointerStyle");
        QTest::addColumn<int>("notchesPerPaint");
        QTest::newRow("band knob, each notch") << QSize(40, 40) << false << int(PointerStyle_Triangle) << 1;
        QTest::newRow("band knob, three notches a paint")
            << QSize(40, 40) << false << int(PointerStyle_Triangle) << 3;
        QTest::newRow("two-sided, line") << QSize(64, 48) << true << int(PointerStyle_Line) << 1;
        QTest::newRow("large, indicator") << QSize(120, 120) << false << int(PointerStyle_IndicatorR) << 2;
        QTest::newRow("too small to keep the disc")
            << QSize(24, 24) << true << int(PointerStyle_Indicator) << 1;
    }
    void turnsShowTheWholeKnob()
    {
        QFETCH(QSize, size);
        QFETCH(bool, doublePercent);
        QFETCH(int, pointerStyle);
        QFETCH(int, notchesPerPaint);
        QWidget host;
        // The black style sheet matches the opaque background the knob is given.
        host.setStyleSheet(QStringLiteral("background: black;"));
        host.resize(220, 180);
        auto* k = new Balance1(&host);
        k->setGeometry(QRect(QPoint(37, 23), size));
        k->setRange(-24, 24);
        k->setDoublePercent(doublePercent);
        k->setPointerStyle(PointerStyle(pointerStyle));
        k->setOpaqueBackground(QColor(0, 0, 0));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const auto mismatch = [&](const QString& what) {
            // Delivers pending paints before the grab.
            QCoreApplication::processEvents();
            // grabWindow takes what the window actually shows, which is then cut to the knob's
            // rectangle.
            const QImage screen = host.screen()
                                      ->grabWindow(host.winId())
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32)
                                      .copy(k->geometry());
            // Drawn at the knob's place: thin pens land a shade differently
            // elsewhere.
            QImage fresh(host.size(), QImage::Format_RGB32);
            fresh.fill(Qt::black);
            QPainter painter(&fresh);
            painter.translate(k->pos());
            k->knob().paint(painter, k->width(), k->height());
            painter.end();
            fresh = fresh.copy(k->geometry());
            return screen == fresh ? QString()
                                   : QStringLiteral("%1, value %2").arg(what).arg(k->knob().value);
        };
        QCOMPARE(mismatch(QStringLiteral("shown")), QString());
        // Fifty steps in each direction: up, then down, then up again. The comparison runs after
        // every notchesPerPaint notches, so several turns can pile up before a single paint.
        for (int delta : {120, -120, 120}) {
            for (int n = 0; n < 50; ++n) {
                for (int i = 0; i < notchesPerPaint; ++i) {
                    // Each wheel step logs two lines that start with "balance", so two are
                    // expected per step.
                    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^balance")));
                    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^balance")));
                    shelltest::wheel(k, delta);
                }
                QCOMPARE(mismatch(QStringLiteral("turned")), QString());
            }
        }
        // Direct sets, including both ends of the range and -235 tenths.
        for (int v : {-240, 240, 0, 5, -235}) {
            k->setValue(v);
            QCOMPARE(mismatch(QStringLiteral("set")), QString());
        }
        // Look changes followed by a value change must repaint with the new look.
        k->setPercentColor(QColor(0, 200, 0));
        k->setValue(120);
        QCOMPARE(mismatch(QStringLiteral("lit colour, then set")), QString());
        k->setBgColor(QColor(10, 20, 90));
        k->setBorderColor(QColor(200, 0, 200));
        k->setValue(90);
        QCOMPARE(mismatch(QStringLiteral("disc colours, then set")), QString());
        k->setShowValue(true);
        k->setValue(-60);
        QCOMPARE(mismatch(QStringLiteral("value shown, then set")), QString());
    }
};

QTEST_MAIN(TstKnobs)
#include "tst_knobs.moc"
