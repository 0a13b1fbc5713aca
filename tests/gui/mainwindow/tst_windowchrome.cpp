// Mouse actions go through the window system, as a user's do: a right button
// press turns into a context-menu request, a second click into a double click.
#define QTEST_QPA_MOUSE_HANDLING
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/Restore.h"
#include "support/TestFiles.h"

#include "core/device/ConnectThread.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/XdgAutostartStore.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/FramelessHelper.h"
#include "gui/widgets/TraySeam.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

using namespace QtCharts;

// Registers the tray's activation reason as a metatype so that trayActivation_data can put it in a
// test column and trayActivation can QFETCH it back.
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

namespace {

// Exit code the give-up timer in quits() passes to QCoreApplication::exit(). A quit request makes
// exec() return 0, so 77 marks "nothing asked to quit".
constexpr int kNoQuit = 77;

// Builds a fresh, shown window on reset global state. The settings are set before construction so
// the constructor reads them. The caller owns the returned window; at most one should be alive at
// a time, because all windows share the same globals.
std::unique_ptr<MainWindow> makeWindow(int language, bool autoRun)
{
    // Shared state from earlier windows is cleared first, so the new window starts from the
    // settings written below and not from what an earlier test left.
    clearWorkingFolder();
    DeviceState::resetAll();
    uiConfigMap.clear();
    SystemSettings::setAuto_run(autoRun);
    SystemSettings::setCloseBehavior(false);
    writeSettingsWithLanguage(language);
    auto window = std::make_unique<MainWindow>();
    // No device here: polling stays off.
    if (connectThread) {
        // Stops the connect thread's loop and then blocks in wait() until the thread has returned,
        // so no background thread touches the shared device state while the tests run.
        connectThread->running = false;
        connectThread->wait();
    }
    // away from 0,0, where a restored window would be centred
    window->setGeometry(60, 40, 1400, 900);
    // Shown at once, so tests can rely on visibility, and initTestCase and init can wait for the
    // window to be exposed.
    window->show();
    return window;
}

// Runs `action` in the application's own event loop, as the program runs;
// true when the action asked the application to quit.
bool quits(const std::function<void()>& action, int* aboutToQuit = nullptr)
{
    // Safety net: if the action never quits, the timer ends the loop after 500 ms with kNoQuit, so
    // exec() always returns.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(kNoQuit); });
    // Counts aboutToQuit emissions for the caller. QCoreApplication::exec emits it whenever the
    // loop ends, by a real quit or by the give-up timer, which is why closeButton expects exactly
    // 1 in every row.
    const QMetaObject::Connection counter =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [aboutToQuit] {
            if (aboutToQuit)
                ++*aboutToQuit;
        });
    // Drops the counter connection when quits() returns, so later calls and later signals never
    // write through a stale pointer.
    const auto disconnect = qScopeGuard([counter] { QObject::disconnect(counter); });
    // Queued with a zero delay so the action runs inside exec(), as it would while the program
    // runs, and not before the loop starts.
    QTimer::singleShot(0, qApp, action);
    giveUp.start(500);
    // True only for exit code 0. For example, the "hide to the tray" close row never quits, the
    // timer fires, exec() returns 77, and the result is false.
    return QApplication::exec() == 0;
}

// Reads the file as a JSON array and returns the named string field of its first element. A
// missing file, a non-array document or a missing key all give an empty string.
QString entryOf(const QString& file, const char* key)
{
    const QJsonArray entries = QJsonDocument::fromJson(fileBytes(file)).array();
    return entries.at(0).toObject().value(QLatin1String(key)).toString();
}

} // namespace

// The window's chrome and its input: the event filter's steps, the band menu,
// Ctrl+S, the title buttons, closing, the tray icon and the log-in entry.
class tst_windowchrome : public QObject
{
    Q_OBJECT

    QTemporaryDir config;
    // The one window shared by every test function. It is built in initTestCase, reset by init
    // between tests, and rebuilt by logInEntryFollowsTheSetting after that test replaces it.
    std::unique_ptr<MainWindow> w;
    // Read by the availability hook installed in initTestCase, so a test decides whether the
    // window sees a system tray. init sets it back to true before each test.
    bool trayAvailable = true;
    // The hook that was in place before initTestCase, put back in cleanupTestCase.
    TraySeam::AvailabilityHook previousTray;
    // Snapshot of every band written by fillBands, the baseline against which tests check which
    // bands were reset.
    BandRecord original[BandTableSize];

    // Maps the names used in data rows to the objects under test. Names that end in a band number
    // take it from the last space-separated word. Any unknown name gives nullptr, which the
    // callers' QVERIFY catches.
    QObject* target(const QString& name) const
    {
        Ui_MainWindow* ui = MainWindowTestAccess::ui(*w);
        if (name == QLatin1String("window"))
            return w.get();
        if (name == QLatin1String("chart"))
            return MainWindowTestAccess::chartView(*w);
        if (name == QLatin1String("source"))
            return ui->comboBox;
        if (name == QLatin1String("target"))
            return ui->targetComboBox;
        if (name == QLatin1String("source list"))
            return ui->comboBox->view();
        if (name == QLatin1String("target list bar"))
            return ui->targetComboBox->view()->verticalScrollBar();
        if (name == QLatin1String("preamp row"))
            return ui->groupBox_4;
        // For "type 11" the last section is "11", giving 11. Names without a trailing number give
        // 0, but those names have already returned above.
        const int number = name.section(QLatin1Char(' '), -1).toInt();
        if (name.startsWith(QLatin1String("row")))
            return ui->bandRow(number).row;
        if (name.startsWith(QLatin1String("type")))
            return ui->bandRow(number).typeCombo;
        if (name.startsWith(QLatin1String("caption")))
            return ui->bandRow(number).captionCombo;
        return nullptr;
    }

    // Builds a fresh event of the named kind at (5, 5); the caller owns it. Any name not matched
    // below falls through to a key press looked up in the table, and an unlisted name becomes
    // Qt::Key_unknown.
    static std::unique_ptr<QEvent> event(const QString& kind)
    {
        const QPointF at(5, 5);
        if (kind == QLatin1String("double click"))
            return std::make_unique<QMouseEvent>(QEvent::MouseButtonDblClick, at, Qt::LeftButton,
                                                 Qt::LeftButton, Qt::NoModifier);
        // With a button held: a plain move reaches only widgets that track the mouse.
        if (kind == QLatin1String("move"))
            return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton,
                                                 Qt::NoModifier);
        if (kind == QLatin1String("press"))
            return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                                                 Qt::NoModifier);
        if (kind == QLatin1String("menu by mouse"))
            return std::make_unique<QContextMenuEvent>(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        if (kind == QLatin1String("menu by keyboard"))
            return std::make_unique<QContextMenuEvent>(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                                       QPoint(5, 5));
        // An angle delta of (0, -120) is one standard notch with the wheel turned toward the user.
        if (kind == QLatin1String("wheel"))
            return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, -120), Qt::NoButton,
                                                 Qt::NoModifier, Qt::NoScrollPhase, false);
        const QHash<QString, int> keys{{QStringLiteral("Left"), Qt::Key_Left},
                                       {QStringLiteral("Up"), Qt::Key_Up},
                                       {QStringLiteral("Right"), Qt::Key_Right},
                                       {QStringLiteral("Down"), Qt::Key_Down},
                                       {QStringLiteral("A"), Qt::Key_A}};
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, keys.value(kind, Qt::Key_unknown),
                                           Qt::NoModifier);
    }

    // Eight bands on and two off, each unlike the default; band 11 is kept
    // at the default by every refresh of the panel.
    void fillBands()
    {
        // For example, band 3 gets {1, FilterLowShelf, 1003, -4.0, 1.5}, since -2.5 - 3 / 2.0 =
        // -4.0. Bands above 8 get status 0, and band BandCount gets the default record.
        for (int band = 0; band < BandTableSize; ++band) {
            *EQ_L[band] = band == BandCount ? DefaultBandRecord
                                            : BandRecord{quint8(band <= 8 ? 1 : 0), FilterLowShelf,
                                                         1000 + band, -2.5 - band / 2.0, 1.5};
            // Each band's written value is kept so that later checks can tell an untouched band
            // from one reset to DefaultBandRecord.
            original[band] = *EQ_L[band];
        }
    }

    // The first tray icon among the window's children, or nullptr if it made none.
    QSystemTrayIcon* tray() const { return w->findChild<QSystemTrayIcon*>(); }

private slots:
    void initTestCase()
    {
        // Makes the compiled-in resources available, which windowHasTheProgramsIcon loads by their
        // ":" path.
        Q_INIT_RESOURCE(resources);
        QVERIFY(config.isValid());
        // Set before any window exists, so the autostart store resolves its entry inside the
        // temporary directory. logInEntryFollowsTheSetting verifies this before it writes or
        // removes the entry.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // The hook returns the member's current value, so each test can switch tray availability
        // by assigning trayAvailable.
        previousTray = TraySeam::setAvailabilityHook([this] { return trayAvailable; });
        // as the program runs: hiding or closing the window alone never quits
        QApplication::setQuitOnLastWindowClosed(false);
        // English (language 1) with autostart off.
        w = makeWindow(1, false);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanupTestCase()
    {
        // The window is destroyed while this object's hook is still installed, and only then is
        // the previous hook put back.
        w.reset();
        TraySeam::setAvailabilityHook(previousTray);
    }

    // Resets the state tests change: tray availability, language, close behaviour and selected
    // configuration. showNormal also undoes a hide, minimise or maximise left by the previous
    // test.
    void init()
    {
        trayAvailable = true;
        SystemSettings::setLanguage(1);
        SystemSettings::setCloseBehavior(false);
        selectedConfigIndex = 0;
        w->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // ---- the event filter ----

    void comboHighlight_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QVariant>("hasFocus");
        QTest::newRow("enter") << "type 1" << QStringList{"enter"} << true << QVariant(true);
        QTest::newRow("enter, leave") << "type 4" << QStringList{"enter", "leave"} << true << QVariant(false);
        QTest::newRow("enter, focus out")
            << "caption 2" << QStringList{"enter", "focus out"} << true << QVariant(false);
        QTest::newRow("press and release change nothing")
            << "source" << QStringList{"enter", "press", "release"} << true << QVariant(true);
        QTest::newRow("target curve") << "target" << QStringList{"leave", "enter"} << true << QVariant(true);
        QTest::newRow("disabled: left alone") << "type 11" << QStringList{"enter"} << false << QVariant();
    }
    void comboHighlight()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, events);
        QFETCH(bool, enabled);
        QFETCH(QVariant, hasFocus);
        // The filter records its highlight in the combo's dynamic "hasFocus" property; each row
        // checks its value after the listed events.
        auto* box = qobject_cast<QComboBox*>(target(combo));
        QVERIFY(box);
        // Starts from an invalid QVariant, so a row expecting QVariant() proves the filter never
        // touched the property.
        box->setProperty("hasFocus", QVariant());
        box->setEnabled(enabled);
        // The guard re-enables the combo even when a check fails and returns early, so a disabled
        // combo never leaks into later rows.
        const auto enable = qScopeGuard([box] { box->setEnabled(true); });
        for (const QString& kind : events) {
            if (kind == QLatin1String("enter")) {
                QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(box, &e);
            } else if (kind == QLatin1String("leave")) {
                QEvent e(QEvent::Leave);
                QApplication::sendEvent(box, &e);
            } else if (kind == QLatin1String("focus out")) {
                QFocusEvent e(QEvent::FocusOut);
                QApplication::sendEvent(box, &e);
            } else {
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                // Press and release are delivered as they stand. If a press opens the popup, it is
                // hidden again so the next event and the next row start with it closed.
                QApplication::sendEvent(box, kind == QLatin1String("press") ? &press : &release);
                if (box->view()->isVisible())
                    box->hidePopup();
            }
        }
        QCOMPARE(box->property("hasFocus"), hasFocus);
    }

    // The band rows' style sheet draws a frame around the combo under the pointer.
    void highlightIsDrawn()
    {
        QComboBox* box = MainWindowTestAccess::ui(*w)->bandRow(1).typeCombo;
        // A leave first gives a known unhighlighted state to grab.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
        const QImage plain = box->grab().toImage();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(box, &enter);
        const QImage highlighted = box->grab().toImage();
        QApplication::sendEvent(box, &leave);
        QVERIFY(highlighted != plain);
        // After the leave the picture matches the plain one again, so the frame is removed as well
        // as drawn.
        QCOMPARE(box->grab().toImage(), plain);
    }

    // What the filter swallows (true) and what goes on (false).
    void swallowed_data()
    {
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("source: double click") << "source"
                                              << "double click" << false << true;
        QTest::newRow("source: move") << "source"
                                      << "move" << false << true;
        QTest::newRow("target: menu by mouse") << "target"
                                               << "menu by mouse" << false << true;
        QTest::newRow("target: menu by keyboard goes on") << "target"
                                                          << "menu by keyboard" << false << false;
        QTest::newRow("source: press goes on") << "source"
                                               << "press" << false << false;
        QTest::newRow("window: Left") << "window"
                                      << "Left" << false << true;
        QTest::newRow("type combo: Down") << "type 1"
                                          << "Down" << false << true;
        QTest::newRow("caption combo: Up") << "caption 7"
                                           << "Up" << false << true;
        QTest::newRow("band row: Right") << "row 3"
                                         << "Right" << false << true;
        QTest::newRow("window: A goes on") << "window"
                                           << "A" << false << false;
        QTest::newRow("disabled combo: Down goes on") << "type 2"
                                                      << "Down" << true << false;
        QTest::newRow("source list: menu") << "source list"
                                           << "menu by mouse" << false << true;
        QTest::newRow("source list: Up") << "source list"
                                         << "Up" << false << true;
        QTest::newRow("target list's scroll bar: menu") << "target list bar"
                                                        << "menu by keyboard" << false << true;
        QTest::newRow("chart: wheel") << "chart"
                                      << "wheel" << false << true;
        QTest::newRow("type combo 1: wheel") << "type 1"
                                             << "wheel" << false << true;
        QTest::newRow("type combo 11: wheel") << "type 11"
                                              << "wheel" << false << true;
        QTest::newRow("caption combo: wheel goes on") << "caption 1"
                                                      << "wheel" << false << false;
        QTest::newRow("band row: wheel goes on") << "row 5"
                                                 << "wheel" << false << false;
        QTest::newRow("band row: menu") << "row 5"
                                        << "menu by mouse" << false << true;
        QTest::newRow("preamp row: menu by keyboard") << "preamp row"
                                                      << "menu by keyboard" << false << true;
    }
    void swallowed()
    {
        QFETCH(QString, watched);
        QFETCH(QString, kind);
        QFETCH(bool, disabled);
        QFETCH(bool, swallowed);
        QObject* object = target(watched);
        QVERIFY(object);
        auto* widget = qobject_cast<QWidget*>(object);
        // A disabled widget here must let arrow keys through; the guard below re-enables it for
        // later rows.
        if (disabled)
            widget->setEnabled(false);
        const auto enable = qScopeGuard([widget] { widget->setEnabled(true); });
        const QValueAxis* axis = MainWindowTestAccess::axisY(*w);
        // A wheel over the chart changes the Y axis, so its range is saved and put back when the
        // row ends.
        const auto range = qScopeGuard([this, lo = axis->min(), hi = axis->max()] {
            MainWindowTestAccess::axisY(*w)->setRange(lo, hi);
        });
        // With no entry chosen, any menu a context event opens is closed without a choice, as
        // bandMenu's "closed without a choice" row relies on, so the call does not block and
        // clears nothing.
        ModalAnswers answers;
        const std::unique_ptr<QEvent> e = event(kind);
        // Calls the filter through QObject, where eventFilter is public; virtual dispatch still
        // reaches MainWindow's override. The return value is what the filter decides, independent
        // of delivery.
        QCOMPARE(static_cast<QObject*>(w.get())->eventFilter(object, e.get()), swallowed);
    }

    // Arrow keys and wheel turns reach the band combos as a user's do, and change nothing.
    void bandCombosKeepTheirChoice_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("input");
        QTest::newRow("type 1: Down") << "type 1"
                                      << "Down";
        QTest::newRow("type 6: Up") << "type 6"
                                    << "Up";
        QTest::newRow("caption 3: Down") << "caption 3"
                                         << "Down";
        QTest::newRow("type 1: wheel") << "type 1"
                                       << "wheel";
        QTest::newRow("type 11: wheel") << "type 11"
                                        << "wheel";
    }
    void bandCombosKeepTheirChoice()
    {
        QFETCH(QString, combo);
        QFETCH(QString, input);
        auto* box = qobject_cast<QComboBox*>(target(combo));
        // More than one item is needed, or a change of choice could never show.
        QVERIFY(box && box->isEnabled() && box->count() > 1);
        fillBands();
        // The band number is the combo name's last word, so "type 6" checks EQ_L[6].
        const int band = combo.section(QLatin1Char(' '), -1).toInt();
        box->setCurrentIndex(0);
        // The band's record after fillBands; the watched combo's input must leave it unchanged.
        const BandRecord before = *EQ_L[band];

        // The same input on a combo the window does not watch changes its choice.
        QComboBox plain;
        plain.addItems({QStringLiteral("a"), QStringLiteral("b")});
        plain.setCurrentIndex(0);
        const auto deliver = [&](QComboBox* to) {
            if (input == QLatin1String("wheel")) {
                QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(to, &e);
            } else {
                QTest::keyClick(to, input == QLatin1String("Down") ? Qt::Key_Down : Qt::Key_Up);
            }
        };
        // Control case: the same input moves an unwatched combo. Up from index 0 has nowhere to
        // go, so only Down and the wheel are checked here; one notch toward the user selects index
        // 1.
        deliver(&plain);
        if (input != QLatin1String("Up"))
            QCOMPARE(plain.currentIndex(), 1);

        // The watched combo keeps index 0, and the band table is not rewritten by a change of
        // choice.
        deliver(box);
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(*EQ_L[band] == before);
    }

    void levelZoom_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QList<QPoint>>("turns");
        QTest::addColumn<QList<QPointF>>("ranges");
        const QPoint toward(0, -120);
        const QPoint away(0, 120);
        QList<QPoint> tenToward;
        QList<QPointF> narrowing;
        // Twelve notches toward the user, each expected to narrow the range by 1 down to ±10.
        // After turn i the range is ±max(20 - i, 10): turn 1 gives ±19, turn 10 gives ±10, and
        // turns 11 and 12 stay at ±10.
        for (int i = 1; i <= 12; ++i) {
            tenToward << toward;
            narrowing << QPointF(-qMax(20 - i, 10), qMax(20 - i, 10));
        }
        QTest::newRow("one turn toward the user")
            << QPointF(-20, 20) << QList<QPoint>{toward} << QList<QPointF>{{-19, 19}};
        QTest::newRow("down to -10..10 and no further") << QPointF(-20, 20) << tenToward << narrowing;
        // Turning away widens by 1 per notch and stops at ±98: 96 → 97 → 98 → 98.
        QTest::newRow("away widens up to -98..98") << QPointF(-96, 96) << QList<QPoint>{away, away, away}
                                                   << QList<QPointF>{{-97, 97}, {-98, 98}, {-98, 98}};
        // The two ends are limited separately: from -30..12 the top stops at 10 while the bottom
        // keeps moving, -29..11, -28..10, -27..10.
        QTest::newRow("each end clamped by itself")
            << QPointF(-30, 12) << QList<QPoint>{toward, toward, toward}
            << QList<QPointF>{{-29, 11}, {-28, 10}, {-27, 10}};
        // A zero delta counts as a turn toward the user and narrows.
        QTest::newRow("delta 0 narrows")
            << QPointF(-20, 20) << QList<QPoint>{QPoint(0, 0)} << QList<QPointF>{{-19, 19}};
        // The step is 1 whatever the delta's size: 960 widens by 1 only, and -1 and +1 each move
        // one step.
        QTest::newRow("one step whatever the size")
            << QPointF(-20, 20) << QList<QPoint>{QPoint(0, 960), QPoint(0, -1), QPoint(0, 1)}
            << QList<QPointF>{{-21, 21}, {-20, 20}, {-21, 21}};
        // Horizontal and mixed deltas also zoom: (120, 0) widens to ±21, then (-120, 60) narrows
        // back to ±20.
        QTest::newRow("horizontal wheel")
            << QPointF(-20, 20) << QList<QPoint>{QPoint(120, 0), QPoint(-120, 60)}
            << QList<QPointF>{{-21, 21}, {-20, 20}};
    }
    void levelZoom()
    {
        QFETCH(QPointF, start);
        QFETCH(QList<QPoint>, turns);
        QFETCH(QList<QPointF>, ranges);
        QValueAxis* axis = MainWindowTestAccess::axisY(*w);
        // The guard restores -20..20, the range most rows start from, so later tests see the usual
        // scale.
        const auto range = qScopeGuard([axis] { axis->setRange(-20, 20); });
        axis->setRange(start.x(), start.y());
        for (int i = 0; i < turns.size(); ++i) {
            QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), turns[i], Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            // Sent straight to the chart view. The range is checked after every turn, not only at
            // the end, so each step's clamp is seen.
            QApplication::sendEvent(MainWindowTestAccess::chartView(*w), &e);
            QCOMPARE(QPointF(axis->min(), axis->max()), ranges[i]);
        }
    }

    // A wheel turned over the chart, as the window system delivers it.
    void wheelOverTheChartZooms()
    {
        QValueAxis* axis = MainWindowTestAccess::axisY(*w);
        const auto range = qScopeGuard([axis] { axis->setRange(-20, 20); });
        axis->setRange(-20, 20);
        QWidget* viewport = MainWindowTestAccess::chartView(*w)->viewport();
        const QPoint local = viewport->rect().center();
        // The window system takes the position relative to the top-level window, so the viewport's
        // centre is mapped into the window.
        const QPoint inWindow = viewport->mapTo(w.get(), local);
        QWindowSystemInterface::handleWheelEvent(w->windowHandle(), inWindow, viewport->mapToGlobal(local),
                                                 QPoint(), QPoint(0, -120));
        // The injected event is queued and only delivered once the event loop runs, which
        // QTRY_COMPARE does while it polls. One notch toward the user narrows -20..20 to -19..19.
        QTRY_COMPARE(QPointF(axis->min(), axis->max()), QPointF(-19, 19));
    }

    // ---- the band menu ----

    void bandMenu_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("entries");
        const QStringList english{"Clear seleted filter", "Clear all filters"};
        const QStringList chinese{"清除选中滤波数据", "清除全部滤波数据"};
        // One "clear it" row for each band from 0 to BandCount; band 0 is the preamp row.
        for (int band = 0; band <= BandCount; ++band)
            QTest::addRow("band %d: clear it", band) << band << 1 << english[0] << english;
        QTest::newRow("band 5: clear all") << 5 << 1 << english[1] << english;
        // An empty choice closes the menu without picking an entry, so no band may change.
        QTest::newRow("band 3: closed without a choice") << 3 << 1 << QString() << english;
        QTest::newRow("Chinese: clear band 1") << 1 << 0 << chinese[0] << chinese;
        QTest::newRow("Chinese: clear all from band 11") << 11 << 0 << chinese[1] << chinese;
        // Any language other than 1 is expected to give the same texts as language 0.
        QTest::newRow("language 2 is Chinese") << 2 << 2 << chinese[0] << chinese;
    }
    void bandMenu()
    {
        QFETCH(int, band);
        QFETCH(int, language);
        QFETCH(QString, choice);
        QFETCH(QStringList, entries);
        // Precondition: the window's active table is EQ_L, the one fillBands writes and the checks
        // below read.
        QVERIFY(w->activeTable().table == &EQ_L);
        // Set before the menu is built, since its texts follow the language.
        SystemSettings::setLanguage(language);
        fillBands();
        ModalAnswers answers;
        if (!choice.isEmpty())
            answers.chooseMenuEntry(choice);

        // Asked for on the row's caption, which passes it up to the row.
        QGroupBox* row = band == 0 ? MainWindowTestAccess::ui(*w)->groupBox_4
                                   : MainWindowTestAccess::ui(*w)->bandRow(band).row;
        QLabel* caption = band == 0 ? MainWindowTestAccess::ui(*w)->label_5
                                    : MainWindowTestAccess::ui(*w)->bandRow(band).numberLabel;
        // The label must be the row's direct child, because an ignored context-menu event goes on
        // to the parent widget, which is how the request reaches the row.
        QVERIFY(caption->parentWidget() == row);
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(3, 3), caption->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(caption, &request);

        // Exactly one menu, with exactly these entries in this order.
        QCOMPARE(answers.menusShown, QList<QStringList>{entries});
        // An empty choice matches neither entry, so both all and reset stay false and every band
        // must equal its original.
        const bool all = choice == entries.value(1);
        for (int b = 0; b < BandTableSize; ++b) {
            // For example, choosing the first entry on band 5 expects only EQ_L[5] to be reset;
            // with the second entry every band is reset.
            const bool reset = all || (choice == entries.value(0) && b == band);
            const BandRecord& r = *EQ_L[b];
            // The failure message shows the band's fields, so a mismatch can be read off without a
            // debugger.
            const QString shown = QStringLiteral("band %1: %2 %3 %4 %5 %6")
                                      .arg(b)
                                      .arg(r.status)
                                      .arg(r.type)
                                      .arg(r.center_frequency)
                                      .arg(r.gain)
                                      .arg(r.q);
            QVERIFY2(r == (reset ? DefaultBandRecord : original[b]), qPrintable(shown));
        }
    }

    void rightClickOnARowOpensItsMenu()
    {
        fillBands();
        QLabel* caption = MainWindowTestAccess::ui(*w)->bandRow(1).numberLabel;
        QVERIFY(caption->isVisible());
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Clear seleted filter"));
        // Goes through the window system (QTEST_QPA_MOUSE_HANDLING), where a right press also
        // produces the context-menu request that opens the band menu.
        QTest::mouseClick(caption, Qt::RightButton, Qt::NoModifier, caption->rect().center());
        QCOMPARE(answers.menusShown.size(), 1);
        QVERIFY(*EQ_L[1] == DefaultBandRecord);
        // Only the clicked band is reset; its neighbour keeps its value.
        QVERIFY(*EQ_L[2] == original[2]);
    }

    void builtInPresetHasNoMenu_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("locked");
        // The exact built-in names, with the "yyyy" marker and no editable model, are the only
        // rows expected to be locked. Each later row changes one of these conditions and expects
        // no lock.
        for (const char* name : {"Bass 1", "Bass 2", "Airy", "Warm", "Dynamic"})
            QTest::addRow("%s", name) << false << "yyyy" << name << true;
        QTest::newRow("lower case") << false << "yyyy"
                                    << "warm" << false;
        QTest::newRow("trailing blank") << false << "yyyy"
                                        << "Warm " << false;
        QTest::newRow("editable model") << true << "yyyy"
                                        << "Warm" << false;
        QTest::newRow("local configuration") << false << "xxxx"
                                             << "Warm" << false;
        QTest::newRow("user's own name") << false << "yyyy"
                                         << "My EQ" << false;
    }
    void builtInPresetHasNoMenu()
    {
        QFETCH(bool, supported);
        QFETCH(QString, marker);
        QFETCH(QString, name);
        QFETCH(bool, locked);
        // Restore puts each global back when the test ends, so the preset state does not leak into
        // other tests.
        const Restore g1(deviceConfigSupported);
        const Restore g2(biaozhi_name);
        const Restore g3(selectedDeviceConfigName);
        deviceConfigSupported = supported;
        biaozhi_name = marker;
        selectedDeviceConfigName = name;
        // The lock decision itself, before any event is sent.
        QCOMPARE(w->isPresetLocked(), locked);

        fillBands();
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Clear all filters"));
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
        // A locked preset makes the filter let the menu request go on (false) instead of handling
        // it (true).
        QCOMPARE(static_cast<QObject*>(w.get())->eventFilter(MainWindowTestAccess::ui(*w)->bandRow(2).row,
                                                             &request),
                 !locked);
        // No menu at all is shown for a locked preset.
        QCOMPARE(answers.menusShown.size(), locked ? 0 : 1);
        // fillBands gives band 4 a non-default value, so it reads as default only if "Clear all
        // filters" ran.
        QCOMPARE(*EQ_L[4] == DefaultBandRecord, !locked);
    }

    // The menu's loop goes on handling device reports; a built-in preset
    // selected while it is open is not reset by the choice made afterwards.
    void presetLockedWhileTheMenuIsOpen()
    {
        const Restore g1(deviceConfigSupported);
        const Restore g2(biaozhi_name);
        const Restore g3(selectedDeviceConfigName);
        deviceConfigSupported = false;
        // The test starts unlocked, so the menu opens.
        biaozhi_name = QStringLiteral("xxxx");
        fillBands();
        for (const char* entry : {"Clear seleted filter", "Clear all filters"}) {
            // Set back each round, because the previous round's hook switched it.
            biaozhi_name = QStringLiteral("xxxx");
            // The hook stands in for the menu's loop. While the menu is open it makes the current
            // preset a locked built-in one, then returns the entry. The filter must therefore
            // check the lock again after the menu returns.
            const ModalSeam::MenuHook previous = ModalSeam::setMenuHook([entry](QMenu* menu) -> QAction* {
                biaozhi_name = QStringLiteral("yyyy");
                selectedDeviceConfigName = QStringLiteral("Airy");
                for (QAction* action : menu->actions())
                    if (action->text() == QLatin1String(entry))
                        return action;
                return nullptr;
            });
            // The previous menu hook is put back even if a check fails.
            const auto restore = qScopeGuard([previous] { ModalSeam::setMenuHook(previous); });
            QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
            QApplication::sendEvent(MainWindowTestAccess::ui(*w)->bandRow(3).row, &request);
            // Neither entry may clear anything once the preset became locked.
            for (int b = 0; b < BandTableSize; ++b)
                QVERIFY(*EQ_L[b] == original[b]);
        }
    }

    // ---- the idle wait ----

    void inputRestartsTheIdleWait_data()
    {
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("move over a band row") << "row 3"
                                              << "move" << true;
        QTest::newRow("move over the preamp row") << "preamp row"
                                                  << "move" << true;
        QTest::newRow("move over the window") << "window"
                                              << "move" << true;
        QTest::newRow("move over a type combo") << "type 2"
                                                << "move" << true;
        QTest::newRow("key on a band row") << "row 1"
                                           << "A" << true;
        QTest::newRow("key on the window") << "window"
                                           << "A" << true;
        QTest::newRow("move over a curve combo: no") << "source"
                                                     << "move" << false;
        QTest::newRow("arrow key: no") << "row 1"
                                       << "Left" << false;
        QTest::newRow("press: no") << "row 1"
                                   << "press" << false;
        QTest::newRow("wheel on a row: no") << "row 1"
                                            << "wheel" << false;
        QTest::newRow("wheel on the chart: no") << "chart"
                                                << "wheel" << false;
    }
    void inputRestartsTheIdleWait()
    {
        QFETCH(QString, watched);
        QFETCH(QString, kind);
        QFETCH(bool, restarts);
        // A wheel over the chart zooms, so the axis is restored when the row ends.
        const auto range = qScopeGuard([this] { MainWindowTestAccess::axisY(*w)->setRange(-20, 20); });
        // Starts the idle timer at 5000 ms and sets idleSaved to 1 as a marker. A restart is seen
        // as the interval becoming 20000 and idleSaved returning to 0.
        MainWindowTestAccess::idleTimer(*w)->start(5000);
        MainWindowTestAccess::idleSaved(*w) = 1;
        const std::unique_ptr<QEvent> e = event(kind);
        QApplication::sendEvent(target(watched), e.get());
        QCOMPARE(MainWindowTestAccess::idleSaved(*w) == 0, restarts);
        QCOMPARE(MainWindowTestAccess::idleTimer(*w)->interval(), restarts ? 20000 : 5000);
        // The timer keeps running either way; only a restart changes its interval.
        QVERIFY(MainWindowTestAccess::idleTimer(*w)->isActive());
        // Puts the idle wait back in its normal state for the next row.
        w->restartIdleTimer();
    }

    // ---- Ctrl+S ----

    void ctrlS_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("withButton");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("inField"); // typed while a band field has the focus
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << 0 << true << true << false;
        QTest::newRow("Ctrl+S in a band field")
            << int(Qt::Key_S) << int(Qt::ControlModifier) << 0 << true << true << true;
        QTest::newRow("Ctrl+Shift+S")
            << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << true << false << false;
        QTest::newRow("Ctrl+Alt+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::AltModifier) << 0
                                    << true << false << false;
        QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << 0 << true << false << false;
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << int(Qt::ControlModifier) << 0 << true << false << false;
        QTest::newRow("device configuration selected")
            << int(Qt::Key_S) << int(Qt::ControlModifier) << 100 << true << false << false;
        QTest::newRow("no save button")
            << int(Qt::Key_S) << int(Qt::ControlModifier) << 0 << false << false << false;
    }
    void ctrlS()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, selected);
        QFETCH(bool, withButton);
        QFETCH(bool, saves);
        QFETCH(bool, inField);
        // The save-button pointer is restored when the row ends. The "no save button" row sets it
        // to nullptr to show Ctrl+S then saves nothing.
        const Restore button(MainWindowTestAccess::saveButton(*w));
        if (!withButton)
            MainWindowTestAccess::saveButton(*w) = nullptr;
        // A non-zero selection (100 here) stands for a device configuration, for which Ctrl+S must
        // not write the files.
        selectedConfigIndex = selected;
        // The files as they were, to prove rows that must not save leave them byte for byte
        // unchanged.
        const QByteArray leftBefore = fileBytes(eqConfigFilePath);
        const QByteArray rightBefore = fileBytes(eqConfigFilePath_R);
        const Restore g1(*localConfigs[0]->bands[3]);
        const Restore g2(*localConfigs_R[0]->bands[3]);
        // values no earlier row has written
        static int run = 0;
        ++run;
        *localConfigs[0]->bands[3] = BandRecord{1, FilterLowShelf, 2500 + run, 5.5, 1.4};
        *localConfigs_R[0]->bands[3] = BandRecord{1, FilterHighShelf, 8000 + run, -3.5, 0.9};
        // Every row expects 0 afterwards, since any key press reaching the window restarts the
        // idle wait.
        MainWindowTestAccess::idleSaved(*w) = 1;

        QWidget* to = w.get();
        if (inField) {
            // The band field gets the focus first, so the key goes where typing would go.
            to = MainWindowTestAccess::ui(*w)->bandRow(1).gainEdit;
            to->setFocus();
        }
        // The field's text must be the same afterwards, so Ctrl+S is taken as a shortcut and not
        // typed into the field.
        const QString fieldText = MainWindowTestAccess::ui(*w)->bandRow(1).gainEdit->text();
        QTest::keyClick(to, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(MainWindowTestAccess::ui(*w)->bandRow(1).gainEdit->text(), fieldText);

        QCOMPARE(MainWindowTestAccess::idleSaved(*w), 0);
        if (saves) {
            // The expected entry lists status, type, frequency, gain and Q of band 3. In these
            // strings the low-shelf type appears as 4 and the high-shelf type as 5.
            QCOMPARE(entryOf(eqConfigFilePath, "eq_3"), QStringLiteral("1 4 %1 5.5 1.4").arg(2500 + run));
            QCOMPARE(entryOf(eqConfigFilePath_R, "eq_3"), QStringLiteral("1 5 %1 -3.5 0.9").arg(8000 + run));
        } else {
            QCOMPARE(fileBytes(eqConfigFilePath), leftBefore);
            QCOMPARE(fileBytes(eqConfigFilePath_R), rightBefore);
        }
    }

    // ---- title buttons ----

    void minimiseButton()
    {
        // QTRY is used because minimising goes through the window system and may show up only
        // after events are processed.
        MainWindowTestAccess::ui(*w)->PButton_Set_4->click();
        QTRY_VERIFY(w->isMinimized());
    }

    void maximiseButton()
    {
        QSignalSpy sigMax(MainWindowTestAccess::frameless(*w), &FramelessHelper::sigMax);
        // The guard leaves the window unmaximised even if a check fails.
        const auto restore =
            qScopeGuard([this] { MainWindowTestAccess::frameless(*w)->setMaximized(w.get(), false); });
        const QRect normal = w->geometry();
        MainWindowTestAccess::ui(*w)->PButton_Set_5->click();
        // One click gives exactly one sigMax, carrying true, and the button's picture switches to
        // small.png.
        QCOMPARE(sigMax.size(), 1);
        QCOMPARE(sigMax.at(0).at(0).toBool(), true);
        QVERIFY(MainWindowTestAccess::frameless(*w)->isMaximized(w.get()));
        QVERIFY(
            MainWindowTestAccess::ui(*w)->PButton_Set_5->styleSheet().contains(QLatin1String("small.png")));
        // the screen's available area (the offscreen screen is smaller than the window's minimum)
        const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
        QCOMPARE(w->geometry(), QRect(area.topLeft(), area.size().expandedTo(w->minimumSize())));

        // A second click emits false, restores the picture to big.png and brings back the exact
        // geometry from before.
        MainWindowTestAccess::ui(*w)->PButton_Set_5->click();
        QCOMPARE(sigMax.size(), 2);
        QCOMPARE(sigMax.at(1).at(0).toBool(), false);
        QVERIFY(!MainWindowTestAccess::frameless(*w)->isMaximized(w.get()));
        QVERIFY(MainWindowTestAccess::ui(*w)->PButton_Set_5->styleSheet().contains(QLatin1String("big.png")));
        QCOMPARE(w->geometry(), normal);
    }

    // However the state changes, the button's picture follows it.
    void titleDoubleClickTurnsTheButtonPicture()
    {
        QSignalSpy sigMax(MainWindowTestAccess::frameless(*w), &FramelessHelper::sigMax);
        const auto restore =
            qScopeGuard([this] { MainWindowTestAccess::frameless(*w)->setMaximized(w.get(), false); });
        // a spot of the title band that no button or combo covers
        QPoint title(-1, 30);
        for (int x = 10; x < w->width() && title.x() < 0; x += 10) {
            QWidget* under = w->childAt(x, 30);
            if (!qobject_cast<QAbstractButton*>(under) && !qobject_cast<QComboBox*>(under) &&
                !qobject_cast<QAbstractButton*>(under ? under->parentWidget() : nullptr))
                title.setX(x);
        }
        QVERIFY(title.x() >= 0);
        // Goes through the window system, where the second click of the pair becomes a double
        // click, as it would for a user; QTRY waits for the queued delivery.
        QTest::mouseDClick(w.get(), Qt::LeftButton, Qt::NoModifier, title);
        QTRY_COMPARE(sigMax.size(), 1);
        QCOMPARE(sigMax.at(0).at(0).toBool(), true);
        QVERIFY(
            MainWindowTestAccess::ui(*w)->PButton_Set_5->styleSheet().contains(QLatin1String("small.png")));
        // Unmaximised directly through the helper, not by a click. The picture still goes back to
        // big.png, so it follows the state however the state changes.
        MainWindowTestAccess::frameless(*w)->setMaximized(w.get(), false);
        QCOMPARE(sigMax.size(), 2);
        QVERIFY(MainWindowTestAccess::ui(*w)->PButton_Set_5->styleSheet().contains(QLatin1String("big.png")));
    }

    void closeButton_data()
    {
        QTest::addColumn<bool>("closeBehavior");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("quits");
        QTest::newRow("hide to the tray") << false << true << false;
        QTest::newRow("quit") << true << true << true;
        QTest::newRow("no tray to hide in: quit") << false << false << true;
        QTest::newRow("no tray, quit") << true << false << true;
    }
    void closeButton()
    {
        QFETCH(bool, closeBehavior);
        QFETCH(bool, tray);
        QFETCH(bool, quits);
        SystemSettings::setCloseBehavior(closeBehavior);
        // Read by the tray hook during the click, so "no tray" rows see no tray to hide in.
        trayAvailable = tray;
        QSystemTrayIcon* icon = this->tray();
        int aboutToQuit = 0;
        // The :: prefix reaches the file's quits() function, which the fetched quits flag
        // otherwise hides.
        QCOMPARE(::quits([this] { MainWindowTestAccess::ui(*w)->PButton_Set_6->click(); }, &aboutToQuit),
                 quits);
        // Whether the click quits or the give-up timer ends the loop, exec() ends once and
        // aboutToQuit is emitted once.
        QCOMPARE(aboutToQuit, 1); // the event loop ends either way here
        QCOMPARE(w->isVisible(), false);
        // The tray icon itself stays visible in every row, including those where the hook reports
        // no tray.
        QVERIFY(icon->isVisible());
    }

    // ---- tray ----

    // The window carries the program's icon, the tray's one, not the toolkit's.
    void windowHasTheProgramsIcon()
    {
        // Compared as 32×32 images, since two QIcon objects cannot be compared directly. The
        // window, the tray and programIcon() must all render the same picture as this resource.
        const QIcon own(QStringLiteral(":ThirdPartyResources/images/KV.png"));
        const QImage expected = own.pixmap(32, 32).toImage();
        QVERIFY(!expected.isNull());
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->windowIcon().pixmap(32, 32).toImage(), expected);
        QCOMPARE(tray()->icon().pixmap(32, 32).toImage(), expected);
        QCOMPARE(MainWindow::programIcon().pixmap(32, 32).toImage(), expected);
    }

    void trayIcon_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << 1 << QStringList{"Show", "Exit"};
        QTest::newRow("Chinese") << 0 << QStringList{"显示", "退出"};
        QTest::newRow("language 2 is Chinese") << 2 << QStringList{"显示", "退出"};
    }
    void trayIcon()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        QSystemTrayIcon* icon = tray();
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        QVERIFY(!icon->icon().isNull());
        QCOMPARE(icon->toolTip(), QStringLiteral("Kovalin Orvessa"));
        // The tray menu holds exactly the window's show and exit actions, in that order.
        QCOMPARE(icon->contextMenu()->actions(), (QList<QAction*>{MainWindowTestAccess::trayShowAction(*w),
                                                                  MainWindowTestAccess::trayExitAction(*w)}));
        SystemSettings::setLanguage(language);
        // The guard sets English back and refreshes the texts, so a failed row leaves no Chinese
        // entries for later tests.
        const auto back = qScopeGuard([this] {
            SystemSettings::setLanguage(1);
            w->setTrayTexts();
        });
        // The texts are refreshed only when setTrayTexts runs, so the language is set first.
        w->setTrayTexts();
        QCOMPARE((QStringList{MainWindowTestAccess::trayShowAction(*w)->text(),
                              MainWindowTestAccess::trayExitAction(*w)->text()}),
                 texts);
    }

    void trayActivation_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<bool>("minimisedFirst");
        QTest::addColumn<bool>("shows");
        QTest::newRow("click on the icon") << QSystemTrayIcon::Trigger << false << true;
        QTest::newRow("click, from minimised") << QSystemTrayIcon::Trigger << true << true;
        QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << false << false;
        QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << false << false;
        QTest::newRow("context") << QSystemTrayIcon::Context << false << false;
        QTest::newRow("unknown") << QSystemTrayIcon::Unknown << true << false;
    }
    void trayActivation()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(bool, minimisedFirst);
        QFETCH(bool, shows);
        // Starts either minimised (still visible) or hidden, so a row can show whether the
        // activation restored the window.
        if (minimisedFirst)
            w->showMinimized();
        else
            w->hide();
        // Emitted directly, as the tray would on a click, without needing a real tray.
        emit tray()->activated(reason);
        // Only Trigger shows the window. Every other reason leaves it exactly as it was, minimised
        // and visible or hidden.
        if (shows) {
            QVERIFY(w->isVisible());
            QVERIFY(!w->isMinimized());
        } else {
            QCOMPARE(w->isVisible(), minimisedFirst);
            QCOMPARE(w->isMinimized(), minimisedFirst);
        }
    }

    void trayShowEntry()
    {
        w->hide();
        // The show entry handles both starting states: hidden becomes visible, and minimised
        // becomes restored.
        MainWindowTestAccess::trayShowAction(*w)->trigger();
        QVERIFY(w->isVisible());
        w->showMinimized();
        MainWindowTestAccess::trayShowAction(*w)->trigger();
        QVERIFY(!w->isMinimized());
    }

    void trayExitEntryQuits_data()
    {
        QTest::addColumn<bool>("closeBehavior");
        QTest::newRow("close hides") << false;
        QTest::newRow("close quits") << true;
    }
    void trayExitEntryQuits()
    {
        QFETCH(bool, closeBehavior);
        SystemSettings::setCloseBehavior(closeBehavior);
        // Hidden first, so quitting cannot depend on the window being shown. Both close-behaviour
        // settings must quit.
        w->hide();
        QVERIFY(::quits([this] { MainWindowTestAccess::trayExitAction(*w)->trigger(); }));
    }

    // ---- --autostart, and the log-in entry ----

    void autostartStart_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("with a tray: hidden") << true;
        QTest::newRow("without a tray: shown") << false;
    }
    void autostartStart()
    {
        QFETCH(bool, tray);
        trayAvailable = tray;
        // hideToTray reports whether it hid the window; without a tray it leaves the window shown.
        QCOMPARE(w->hideToTray(), tray);
        QCOMPARE(w->isVisible(), !tray);
    }

    void logInEntryFollowsTheSetting()
    {
        // Built from the application name, under the XDG_CONFIG_HOME set in initTestCase. The
        // check below stops the test before it could touch an entry outside the temporary
        // directory.
        const QString entry = XdgAutostartStore(QCoreApplication::applicationName()).entryPath();
        QVERIFY(entry.startsWith(config.path()));
        // The shared window is destroyed so only the windows made here exist. The guard rebuilds
        // an English window with autostart off for later tests.
        w.reset();
        const auto rebuild = qScopeGuard([this] { w = makeWindow(1, false); });

        // "Auto_run" true at start writes the entry.
        QFile::remove(entry);
        auto window = makeWindow(0, true);
        QVERIFY(QFile::exists(entry));
        // The entry must contain the store's Exec value for this executable as a whole line
        // between newlines, not merely as a substring.
        const QString exec = XdgAutostartStore::execValue(QCoreApplication::applicationFilePath());
        QVERIFY(QString::fromUtf8(fileBytes(entry))
                    .contains(QStringLiteral("\nExec=") + exec + QLatin1Char('\n')));
        // Turning autostart off removes the file at once, and turning it back on writes it again.
        window->setAutoStart(false);
        QVERIFY(!QFile::exists(entry));
        window->setAutoStart(true);
        QVERIFY(QFile::exists(entry));
        // Destroyed before the next window is built, leaving the entry written by
        // setAutoStart(true) on disk.
        window.reset();

        // false at start removes one left from before.
        window = makeWindow(0, false);
        QVERIFY(!QFile::exists(entry));
        QCOMPARE((QStringList{MainWindowTestAccess::trayShowAction(*window)->text(),
                              MainWindowTestAccess::trayExitAction(*window)->text()}),
                 (QStringList{"显示", "退出"}));
    }
};

// Creates the application, runs initTestCase, each test function with init before it and each data
// row, and then cleanupTestCase.
QTEST_MAIN(tst_windowchrome)
#include "tst_windowchrome.moc"
