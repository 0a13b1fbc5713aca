#pragma once

// The main window's inner state for tests and benchmarks: the form, the
// channel widgets, timers, chart parts, curves, menus and layer marks. The
// window keeps them private; this class is its friend, so tests read (and,
// where a test sets up a case, write) them here instead of through public
// members. Each accessor hands out the member itself.

#include "core/curves/ResponseComputation.h"
#include "gui/mainwindow/MainWindow.h"

class MainWindowTestAccess
{
public:
    MainWindowTestAccess() = delete;

    // The form and its widgets.
    static Ui_MainWindow*& ui(MainWindow& w) { return w.ui; }
    static QPushButton*& saveButton(MainWindow& w) { return w.saveButton; }
    static FramelessHelper*& frameless(MainWindow& w) { return w.frameless; }

    // Channel mode.
    static CustomComboBox*& channelModeCombo(MainWindow& w) { return w.channelModeCombo; }
    static QCheckBox*& rightChannelButton(MainWindow& w) { return w.rightChannelButton; }
    static QLabel*& channelModeLabel(MainWindow& w) { return w.channelModeLabel; }

    // Band rows in use.
    static int& each_EQ_num(MainWindow& w) { return w.each_EQ_num; }

    // Idle save and the format check.
    static QTimer*& idleTimer(MainWindow& w) { return w.idleTimer; }
    static QTimer*& formatCheckTimer(MainWindow& w) { return w.formatCheckTimer; }
    static int& idleSaved(MainWindow& w) { return w.idleSaved; }
    static bool& localConfigInactive(MainWindow& w) { return w.localConfigInactive; }

    // Chart and its layers.
    static QtCharts::QChartView*& chartView(MainWindow& w) { return w.chartView; }
    static QtCharts::QValueAxis*& axisY(MainWindow& w) { return w.axisY; }
    static bool& combinedShown(MainWindow& w) { return w.combinedShown; }
    static bool& filteredShown(MainWindow& w) { return w.filteredShown; }
    static bool& eachShown(MainWindow& w) { return w.eachShown; }
    static bool& compensatedView(MainWindow& w) { return w.compensatedView; }

    // Source and target curves and their drop-down lists.
    static CurveRows& sourceFrPoints(MainWindow& w) { return w.sourceFrPoints; }
    static CurveRows& targetPoints(MainWindow& w) { return w.targetPoints; }
    static QListWidget*& frePopupList(MainWindow& w) { return w.frePopupList; }
    static QListWidget*& tarPopupList(MainWindow& w) { return w.tarPopupList; }

    // Title-row menus and the tray menu.
    static QMenu*& importMenu(MainWindow& w) { return w.importMenu; }
    static QMenu*& exportMenu(MainWindow& w) { return w.exportMenu; }
    static QMenu*& helpMenu(MainWindow& w) { return w.helpMenu; }
    static QAction*& trayShowAction(MainWindow& w) { return w.trayShowAction; }
    static QAction*& trayExitAction(MainWindow& w) { return w.trayExitAction; }
};
