// The window's own chrome and its input: the event filter on the band rows,
// the combo boxes and the chart, the Ctrl+S shortcut, closing, and the
// title-bar buttons.
#include "gui/mainwindow/MainWindow.h"

#include "core/model/ConfigStores.h"
#include "core/model/PresetLock.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/FramelessHelper.h"
#include "gui/widgets/ModalSeam.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

namespace {

const char* const kBandMenuSheet =
    "QMenu {background-color: rgb(0, 0, 0);color: rgb(216,216,216);border: 1px solid rgb(56, 56, 56);"
    "border-radius: 3px; }QMenu::item {background-color: transparent;border-bottom: 1px solid rgb(56, 56, "
    "56);width: 120px;high: 50px;padding: 4px 20px 4px 20px;margin:0px 0px; }QMenu::item:selected "
    "{background-color: rgb(56,56,56); }";

const char* const kRestoredSheet = "QPushButton{image: url(:ThirdPartyResources/images/big.png);}"
                                   "QPushButton:hover{border: 2px solid gray;border-radius: 5px;}";
const char* const kMaximisedSheet = "QPushButton{image: url(:ThirdPartyResources/images/small.png);}"
                                    "QPushButton:hover{border: 2px solid gray;border-radius: 5px;}";

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

// The single delta of a wheel event: the horizontal one for a mostly
// horizontal turn, else the vertical one.
int legacyDelta(const QWheelEvent* wheel)
{
    const QPoint angle = wheel->angleDelta();
    return qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
}

} // namespace

bool MainWindow::isPresetLocked() const
{
    return ::isPresetLocked();
}

void MainWindow::installBandEventFilters()
{
    for (int band = 0; band <= BandCount; ++band) {
        QGroupBox* row = band == 0 ? ui->groupBox_4 : ui->bandRow(band).row;
        row->installEventFilter(this);
    }
    ui->comboBox->installEventFilter(this);
    ui->targetComboBox->installEventFilter(this);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        row.typeCombo->installEventFilter(this);
        row.captionCombo->installEventFilter(this);
    }
    // Last, so this filter sees the window's own events before the frameless handling does.
    installEventFilter(this);
}

int MainWindow::bandOfRow(const QObject* watched) const
{
    if (watched == ui->groupBox_4)
        return 0;
    for (int band = 1; band <= BandCount; ++band) {
        if (watched == ui->bandRow(band).row)
            return band;
    }
    return -1;
}

bool MainWindow::isTypeCombo(const QObject* watched) const
{
    for (int band = 1; band <= BandCount; ++band) {
        if (watched == ui->bandRow(band).typeCombo)
            return true;
    }
    return false;
}

bool MainWindow::isCurvePopupList(const QObject* watched) const
{
    for (const QComboBox* combo :
         {static_cast<QComboBox*>(ui->comboBox), static_cast<QComboBox*>(ui->targetComboBox)}) {
        const QAbstractItemView* list = combo->view();
        if (list && (watched == list || watched == list->verticalScrollBar()))
            return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!ui) // the window is being taken down
        return QMainWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();

    // A combo box under the pointer is drawn highlighted (its style sheet tests "hasFocus").
    if (watched->isWidgetType()) {
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            if (!combo->isEnabled())
                return false;
            if (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::FocusOut) {
                combo->setProperty("hasFocus", type == QEvent::Enter);
                combo->style()->unpolish(combo);
                combo->style()->polish(combo);
            }
        }
    }

    if (watched == ui->comboBox || watched == ui->targetComboBox) {
        if (type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove)
            return true;
        if (type == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
            return true;
    }

    if (type == QEvent::KeyPress && isArrowKey(static_cast<QKeyEvent*>(event)->key()))
        return true;

    if (type == QEvent::ContextMenu && isCurvePopupList(watched))
        return true;

    // One step of 1 dB at each end of the chart's level axis per wheel
    // event, whatever the delta's size.
    if (type == QEvent::Wheel && chart && watched == chart) {
        chart->stepLevelAxis(legacyDelta(static_cast<QWheelEvent*>(event)) > 0);
        return true;
    }

    if (type == QEvent::ContextMenu) {
        const int band = bandOfRow(watched);
        if (band >= 0 && !isPresetLocked()) {
            showBandMenu(band, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }

    if (type == QEvent::MouseMove || type == QEvent::KeyPress)
        restartIdleTimer();

    // A wheel turn over a filter type never changes it.
    if (type == QEvent::Wheel && isTypeCombo(watched))
        return true;

    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showBandMenu(int band, const QPoint& globalPos)
{
    QMenu menu;
    menu.setStyleSheet(QString::fromLatin1(kBandMenuSheet));
    const bool english = SystemSettings::Language == 1;
    QAction* clearOne =
        menu.addAction(english ? QStringLiteral("Clear seleted filter") : QStringLiteral("清除选中滤波数据"));
    QAction* clearAll =
        menu.addAction(english ? QStringLiteral("Clear all filters") : QStringLiteral("清除全部滤波数据"));
    // The menu's loop goes on handling device reports; a built-in preset
    // selected meanwhile is not reset.
    connect(clearOne, &QAction::triggered, this, [this, band] {
        if (!isPresetLocked())
            resetBand(band);
    });
    connect(clearAll, &QAction::triggered, this, [this] {
        if (!isPresetLocked())
            resetAllBands();
    });
    ModalSeam::execMenu(&menu, globalPos);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    restartIdleTimer();
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier && saveButton)
        saveButton->click();
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!SystemSettings::CloseBehavior && hideToTray()) {
        event->ignore();
        return;
    }
    if (!SystemSettings::CloseBehavior)
        qDebug() << "No system tray to hide in: closing quits";
    // The event stays accepted; the shutdown runs when the event loop ends.
    QCoreApplication::quit();
}

void MainWindow::on_PButton_Set_2_clicked()
{
    // A device configuration selected matches no local entry: both files are
    // rewritten unchanged.
    writeEqConfig(selectedConfigIndex);
    writeEqConfig_R(selectedConfigIndex);
}

void MainWindow::on_PButton_Set_4_clicked()
{
    showMinimized();
    qDebug() << "uioiuoiuio";
}

void MainWindow::on_PButton_Set_5_clicked()
{
    const bool maximised = frameless->isMaximized(this);
    frameless->setMaximized(this, !maximised);
    ui->PButton_Set_5->setStyleSheet(QString::fromLatin1(maximised ? kRestoredSheet : kMaximisedSheet));
}

void MainWindow::on_PButton_Set_6_clicked()
{
    close();
}

void MainWindow::MaxUI_Updata(bool Max)
{
    ui->PButton_Set_5->setStyleSheet(QString::fromLatin1(Max ? kMaximisedSheet : kRestoredSheet));
}
