#include "gui/mainwindow/MainWindow.h"

#include "core/curves/CurveListFile.h"
#include "core/device/ConnectThread.h"
#include "core/device/DeviceConversation.h"
#include "core/device/DeviceEventSource.h"
#include "core/device/SystemDeviceEvents.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/eq/BandPanelRules.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/ValueEncodings.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/SafeFile.h"
#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"
#include "gui/widgets/FramelessHelper.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>

int mainWindowReady = 0;

namespace {

// How long the window waits after the last edit before saving the configuration.
constexpr int IdleSaveIntervalMs = 20000;

const char* const kRightChannelSheet =
    "QCheckBox{  color: rgb(0,200,0);} QCheckBox::indicator {  width: 80px;   height: 20px;} "
    "QCheckBox::indicator:unchecked {    image: url(:ThirdPartyResources/images/zuo4.png);  }  "
    "QCheckBox::indicator:checked {    image: url(:ThirdPartyResources/images/you4.png);  }";

const char* const kMenuSheet =
    "QMenu{background-color: rgb(0, 0, 0);color: rgb(216,216,216);"
    "border: 1px solid rgb(56, 56, 56);border-radius: 3px;}"
    "QMenu::item{background-color: transparent;border-bottom: 1px solid rgb(56, 56, 56);"
    "width: 100px;padding: 4px 24px 4px 24px;margin:0px 0px;}"
    "QMenu::item:selected{background-color: rgb(56,56,56);}";

QLabel* statusLabel(QStatusBar* bar, const QString& text)
{
    auto* label = new QLabel();
    label->setText(text);
    bar->addWidget(label, 0);
    return label;
}

} // namespace

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), ui(new Ui_MainWindow)
{
    // Until this window has set the stored channel mode, no change of the
    // selector asks before it drops the right channel.
    mainWindowReady = 0;
    // The window's sheet before its first child: each child is styled once.
    Ui_MainWindow::applyWindowSheet(this);
    watchSaveFailures();
    // The files this start writes reach the disk once the window is up.
    SafeFile::holdWrites();
    loadOrCreateSystemSettings();
    SystemSettings::setKovalinOrvessa_version(QStringLiteral(KO_APP_VERSION));
    saveSystemSettings();

    loadUiConfig();

    channelModeCombo = new CustomComboBox(this);
    rightChannelButton = new QCheckBox(this);
    rightChannelButton->setStyleSheet(QString::fromLatin1(kRightChannelSheet));
    channelModeCombo->addItem(QStringLiteral("L+R"));
    channelModeCombo->addItem(QStringLiteral("L/R"));
    channelModeCombo->setCurrentIndex(1);
    ChannelMode::selectorMade(1);
    // Connected once the index is set, so setting it ran no change.
    connect(channelModeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onComboxSelect);
    connect(rightChannelButton, &QCheckBox::clicked, this, &MainWindow::checkclicked);

    createSettingsWindow();

    loadEqConfigFiles();

    ui->setupUi(this);

    connectSidebar();
    connectSettingsWindowToSidebar();

    setupCurveCombos();
    initMainWindowRuntime();
    setupChart();
    loadCurveFileList();
    rebuildCurveLists();
    setupStatusBarAndMenus();
    if (saveFailureNotice == SaveFailureNotice::Pending)
        onSaveFailed(failedSavePath);
    showKeptAsideNotice();
    hideBandRows();
    config_update_ui();
    connectBandSignals();

    if (!connectThread->isRunning()) {
        connectThread->setRunning(true);
        connectThread->start(QThread::InheritPriority);
    }

    saveButton = findChild<QPushButton*>(QStringLiteral("PButton_Set_2"));
    if (saveButton)
        saveButton->setFocus();

    setupTrayIcon();
    setAutoStart(SystemSettings::Auto_run);

    if (saveButton)
        saveButton->hide();

    settingsWindowAsDialog();
    connectSettingsWindow();
    Language_Change_UI();

    frameless = new FramelessHelper(this);
    frameless->attachTo(this);
    frameless->setTitleHeight(60);
    frameless->setMovable(true);
    frameless->setResizable(true);
    frameless->setMaximized(this, false);
    connect(frameless, &FramelessHelper::sigMax, this, &MainWindow::MaxUI_Updata);

    setWindowTitle(QStringLiteral("Kovalin Orvessa"));
    setWindowIcon(programIcon());
    installBandEventFilters();

    // A configuration without a stored channel mode is shown as "L+R".
    const int storedMode = getConfig(0);
    showChannelMode(storedMode == 1 ? 1 : 0);
    if (storedMode != 1)
        rightChannelButton->hide();

    ++mainWindowReady;

    emit updata_version();
    emit mute_biaozhi(deviceAutoMuteState);

    // The curve file dialog starts in the user's home folder.
    lastCurveDir = QDir::homePath();

    // Posted now, it runs once the event loop does: after the first show.
    QMetaObject::invokeMethod(
        this, [] { SafeFile::releaseHeldWrites(); }, Qt::QueuedConnection);
}

MainWindow::~MainWindow()
{
    SafeFile::setFailureNotice(nullptr);
    SafeFile::setKeptNotice(nullptr);
    // A window that never reached its event loop still leaves its files written.
    SafeFile::releaseHeldWrites();
    // The HID thread objects live on after the window, their runs must not:
    // they end here, before anything they report to or log through (up to
    // the process's own statics at exit) goes away.
    if (deviceConversation)
        deviceConversation->shutDown();
    // Hiding the window below takes the focus from an open name editor.
    if (ui && ui->widget)
        ui->widget->dropNameEditors();
    delete ui;
    ui = nullptr;
}

void MainWindow::initMainWindowRuntime()
{
    idleTimer = new QTimer(this);
    spareTimer = new QTimer(this);
    connect(idleTimer, &QTimer::timeout, this, &MainWindow::timeoutSlot);
    idleTimer->start(IdleSaveIntervalMs);

    ensureHidReceiver();
    ensureConnectThread();
    deviceEvents = makeSystemDeviceEvents().release();
    deviceEvents->setParent(this);
    connectThread->setEventSource(deviceEvents);
    kv_hid_new::registerFrameType();
    createDeviceConversation();

    chart = new ResponseChart(this);
    chart->setBandSource([this] { return activeTable(); });
    // Every response asked for is the user's activity.
    connect(chart, &ResponseChart::responseAsked, this, &MainWindow::restartIdleTimer);

    DeviceState::setEqNum(0);
    DeviceState::setEqMaxNum(10);
    DeviceState::setDisconnectedTexts(SystemSettings::Language);

    ui->checkBox_EQ->setChecked(false);

    ui->gbox1_BL1->setRange(-24, 24);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        row.gainKnob->setRange(-24, 24);
        row.freqKnob->setRange(FrequencyKnobMin, FrequencyKnobMax);
        row.qKnob->setRange(QKnobMin, QKnobMax);
    }

    const bool rightSide =
        channelModeCombo->currentText() != QLatin1String("L+R") && rightChannelButton->isChecked();
    if (rightSide)
        qDebug() << "xyxyxyxyxyxy";
    const EqConfig* first = rightSide ? localConfigs_R[0] : localConfigs[0];
    ui->gbox1_BL1->setValue(first->bands[0]->gain);
    for (int band = 1; band <= BandCount; ++band) {
        const BandRowWidgets row = ui->bandRow(band);
        row.freqKnob->Line_setValue(-1);
        row.gainKnob->setValue(10);
        row.qKnob->Q_setValue(12);
    }

    ui->checkBox_EQ->setChecked(true);
}

void MainWindow::setupStatusBarAndMenus()
{
    const bool chinese = SystemSettings::Language == 0;
    const QString eqMaxPrefix =
        chinese ? QStringLiteral("   EQ最大支持段数:") : QStringLiteral("   EQ Max NUM:");
    const QString deviceEq =
        chinese ? QStringLiteral("   设备EQ:开   ") : QStringLiteral("   DeviceEQ:ON   ");
    QStatusBar* bar = ui->statusbar;
    modelLabel = statusLabel(bar, DeviceState::labelText(status_bar_value.device_name));
    connectionLabel = statusLabel(bar, DeviceState::labelText(status_bar_value.connect_status));
    audioCodeLabel = statusLabel(bar, DeviceState::labelText(status_bar_value.audio_code));
    sampleRateLabel = statusLabel(bar, DeviceState::labelText(status_bar_value.sampling_rate));
    eqMaxLabel = statusLabel(bar, eqMaxPrefix + QStringLiteral("10   "));
    eqNumLabel = statusLabel(bar, eqNumText(status_bar_value.eq_num));
    deviceEqLabel = statusLabel(bar, deviceEq);
    DeviceState::setEqMaxNum(10);
    deviceEqLabel->hide();
    // A notice of its own, beside the device texts: a temporary message would
    // hide them, and their own updates would cover the message.
    saveNoticeLabel = new QLabel(bar);
    saveNoticeLabel->setObjectName(QStringLiteral("saveNoticeLabel"));
    bar->addPermanentWidget(saveNoticeLabel);
    saveNoticeLabel->hide();
    connect(connectThread, &ConnectThread::connectionTextChanged, connectionLabel, &QLabel::setText);

    const bool english = SystemSettings::Language == 1;
    QToolButton* const menuButtons[] = {ui->importToolButton, ui->toolButton_2, ui->toolButton_3};
    const char* const chineseTips[] = {"导入", "导出", "帮助"};
    const char* const englishTips[] = {"Import", "Export", "Help"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = menuButtons[i];
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (chinese)
            button->setToolTip(QString::fromUtf8(chineseTips[i]));
        else if (english)
            button->setToolTip(QString::fromUtf8(englishTips[i]));
        button->setPopupMode(QToolButton::InstantPopup);
    }

    importMenu = new QMenu(this);
    exportMenu = new QMenu(this);
    helpMenu = new QMenu(this);
    for (QMenu* menu : {importMenu, exportMenu, helpMenu})
        menu->setStyleSheet(QString::fromLatin1(kMenuSheet));
    fillMenus();
    ui->importToolButton->setMenu(importMenu);
    ui->toolButton_2->setMenu(exportMenu);
    ui->toolButton_3->setMenu(helpMenu);

    if (chinese)
        ui->PButton_Set_2->setToolTip(QStringLiteral("保存当前配置(Ctrl+S)"));
    else if (english)
        ui->PButton_Set_2->setToolTip(QStringLiteral("Save curren config(Ctrl+S)"));
}

void MainWindow::connectBandSignals()
{
    connectBandRowSignals();
    Workspace* sidebar = ui->widget;
    connect(sidebar, &Workspace::radio_Change, this, &MainWindow::config_update_ui);
    connect(sidebar, &Workspace::radio_Change2, this, &MainWindow::config_update_ui);
    connect(sidebar, &Workspace::device_radio_Change, this, &MainWindow::onDeviceRadioChange);
    connectMenus();
    connectDeviceConversation();
}

ActiveBandTable MainWindow::activeTable() const
{
    // A one-channel device has no channel 2 registers: the left table goes to channel 1 only.
    if (DeviceCaps::current().oneChannelFamily()) {
        ActiveBandTable left = activeBandTable(true, false);
        left.channels = EditChannels::First;
        return left;
    }
    return activeBandTable(channelModeCombo->currentText(), rightChannelButton->isChecked());
}

void MainWindow::deferCall(void (MainWindow::*slot)())
{
    // Posted to this window's own queue: it runs on the GUI thread once the
    // current event has been handled, and deferrals run in the order issued.
    QMetaObject::invokeMethod(this, slot, Qt::QueuedConnection);
}

void MainWindow::restartIdleTimer()
{
    idleSaved = 0;
    idleTimer->stop();
    idleTimer->start(IdleSaveIntervalMs);
}
