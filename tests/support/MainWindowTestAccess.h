#pragma once

// The main window's inner state for tests and benchmarks: the form, the
// channel widgets, timers, the chart's parts, curves and layer marks, menus.
// The window keeps them private; this class is its friend, so tests read
// (and, where a test sets up a case, write) them here instead of through
// public members. Each accessor hands out the member itself (the chart's
// through ResponseChartTestAccess).

#include "core/curves/ResponseComputation.h"
#include "gui/mainwindow/MainWindow.h"
#include "support/ResponseChartTestAccess.h"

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

    // The band last edited, whose curve a refresh redraws.
    static int& each_EQ_num(MainWindow& w) { return ResponseChartTestAccess::editedBand(*w.chart); }

    // Idle save and the format check.
    static QTimer*& idleTimer(MainWindow& w) { return w.idleTimer; }
    static QTimer*& formatCheckTimer(MainWindow& w) { return w.formatCheckTimer; }
    static int& idleSaved(MainWindow& w) { return w.idleSaved; }
    static bool& localConfigInactive(MainWindow& w) { return w.localConfigInactive; }

    // Chart and its layers.
    static QtCharts::QChartView* chartView(MainWindow& w) { return w.chart; }
    static QtCharts::QValueAxis*& axisY(MainWindow& w) { return ResponseChartTestAccess::axisY(*w.chart); }
    static bool& combinedShown(MainWindow& w) { return ResponseChartTestAccess::combinedShown(*w.chart); }
    static bool& filteredShown(MainWindow& w) { return ResponseChartTestAccess::filteredShown(*w.chart); }
    static bool& eachShown(MainWindow& w) { return ResponseChartTestAccess::eachShown(*w.chart); }
    static bool& compensatedView(MainWindow& w) { return ResponseChartTestAccess::compensatedView(*w.chart); }

    // Source and target curves and their drop-down lists.
    static CurveRows& sourceFrPoints(MainWindow& w)
    {
        return ResponseChartTestAccess::sourcePoints(*w.chart);
    }
    static CurveRows& targetPoints(MainWindow& w) { return ResponseChartTestAccess::targetPoints(*w.chart); }
    static QListWidget*& frePopupList(MainWindow& w) { return w.frePopupList; }
    static QListWidget*& tarPopupList(MainWindow& w) { return w.tarPopupList; }

    // Title-row menus and the tray menu.
    static QMenu*& importMenu(MainWindow& w) { return w.importMenu; }
    static QMenu*& exportMenu(MainWindow& w) { return w.exportMenu; }
    static QMenu*& helpMenu(MainWindow& w) { return w.helpMenu; }
    static QAction*& trayShowAction(MainWindow& w) { return w.trayShowAction; }
    static QAction*& trayExitAction(MainWindow& w) { return w.trayExitAction; }
};
