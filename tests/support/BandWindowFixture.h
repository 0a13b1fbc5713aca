#pragma once

// A shown main window with the emulated device attached and ready, and the
// ways a user drives the band rows: a wheel notch on a knob, text typed into a
// field and Return, a combo index picked, a box or button clicked. The device
// is opened here, not by the polling thread, so no device conversation runs
// and only the band editor writes to it.

#include "core/device/ConnectThread.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "support/EmulatedLink.h"
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/OwnBandTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QtCharts/QSplineSeries>
#include <QtTest>

#include <memory>

namespace bandwindow {

// One notch of the wheel over a knob (+1 or -1 position).
inline void notch(QWidget* knob, int direction)
{
    const QPointF at(knob->width() / 2.0, knob->height() / 2.0);
    QWheelEvent event(at, knob->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(knob, &event);
}

// Brings a knob to `position` the way a user does: it stands one step away and
// the last step is a wheel notch, so the knob reports the position itself.
template <class Knob> void turnTo(Knob* knob, int position, int minimum, void (Knob::*silentSet)(int))
{
    const int from = position > minimum ? position - 1 : position + 1;
    (knob->*silentSet)(from);
    notch(knob, position > from ? 1 : -1);
}

inline void typeInto(CustomLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Puts the band panel into "L+R", "L" (the left side of "L/R") or "R" for a
// band edit. The selector's own change (its question, copy and upload) is
// not part of these edits: it is held back here and tested by itself.
inline void selectMode(MainWindow* w, const QString& mode)
{
    const QSignalBlocker quiet(MainWindowTestAccess::channelModeCombo(*w));
    MainWindowTestAccess::channelModeCombo(*w)->setCurrentIndex(mode == QLatin1String("L+R") ? 0 : 1);
    MainWindowTestAccess::rightChannelButton(*w)->setChecked(mode == QLatin1String("R"));
}

inline QVector<QPointF> points(MainWindow* w, int series)
{
    return w->responseChart()->series(series)->pointsVector();
}

} // namespace bandwindow

// A shown window (MainWindowFixture) and two band tables of its own that
// EQ_L and EQ_R point at (OwnBandTables). stop() and the destructor close the
// window and free the device; the tables bound before come back last.
class BandWindowFixture
{
public:
    OwnBandTables tables;
    MainWindowFixture window;
    std::unique_ptr<MainWindow>& w = window.w;
    BandRecord (&left)[BandTableSize] = tables.left;
    BandRecord (&right)[BandTableSize] = tables.right;

    void start()
    {
        window.start(1);
        QCoreApplication::processEvents();
        // The device is attached by hand below; no polling meanwhile.
        if (connectThread) {
            connectThread->running = false;
            connectThread->wait();
        }
    }

    void stop()
    {
        EmulatedLink::disconnect();
        window.stop();
    }

    bool attach() { return EmulatedLink::connectReady(); }

    // Left band n: on, peaking, 1000 Hz, -3 dB, Q 0.707; right band n: on,
    // low shelf, 2000 Hz, +2 dB, Q 1. Preamps: left -3 dB, right -6 dB.
    void fillTables(int status) { tables.fillForEdits(status); }

    BandRowWidgets row(int band) const { return MainWindowTestAccess::ui(*w)->bandRow(band); }
};
