#include "gui/sidebar/Workspace.h"

#include "core/device/DeviceCommand.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/PresetSelection.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/SystemSettings.h"
#include "core/shell/ThreadPool.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const char* const kRadioSheet =
    "QRadioButton{ width: 154px; height: 40px; font-size: 16px;}QRadioButton:unchecked {    color: "
    "rgb(56,56,56);}QRadioButton:checked {    color: rgb(216,216,216);    background-color: "
    "rgb(56,56,56);}QRadioButton::indicator {    width: 0px;    height: 0px;    padding-left: 12px;    "
    "padding-right: 6px;    padding-top: 10px;    padding-bottom: 10px;}QRadioButton::indicator:unchecked "
    "{image:none;}QRadioButton::indicator:checked {image:none;}";

} // namespace

void initDefaultBands()
{
    bindLocalConfig(0);
    if (localConfigCount != 0)
        return;
    for (BandTable* table : {&EQ_L, &EQ_R}) {
        resetPreampRecord(*(*table)[0]);
        for (int k = 1; k < BandTableSize; ++k)
            *(*table)[k] = DefaultBandRecord;
    }
}

Workspace::Workspace(QWidget* parent) : QWidget(parent), ui(new Ui_Workspace)
{
    ui->setupUi(this);

    allocateDeviceConfigStores();

    for (int row = 0; row < localConfigCount; ++row)
        Local_Radio_Add(row, localConfigs[row]->config_name);

    ThreadPool& pool = ThreadPool::instance();
    if (!pool.isRunning())
        pool.start();
    std::future<void> done = pool.commit(initDefaultBands);
    if (done.valid())
        done.wait();
    else
        initDefaultBands(); // the pool was stopped between the two calls: bind here

    if (SystemSettings::Language == 0 || SystemSettings::Language == 1)
        Language_Change_WorkSpaceUi();

    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    installEventFilter(this);
}

Workspace::~Workspace()
{
    delete ui;
}

void Workspace::Local_Radio_Add(int row, const QString& name)
{
    auto* radio = new CustomRadioButton(this);
    radio->setText(name);
    radio->setStyleSheet(QString::fromLatin1(kRadioSheet));
    radio->setObjectName(QStringLiteral("RadioButton_%1").arg(row));
    ui->verticalLayout->addWidget(radio);
    localRadioList.append(radio);
    connect(radio, &QRadioButton::toggled, this, &Workspace::onLocalRadioToggled);
    radio->setChecked(row == 0);
    lastAddedLocalRadio = radio;
}

void Workspace::Language_Change_WorkSpaceUi()
{
    if (SystemSettings::Language == 0) {
        ui->label->setText(QStringLiteral("本地配置"));
        ui->label_2->setText(QStringLiteral("用户配置"));
        ui->PButton_Add_2->setToolTip(QStringLiteral("导入"));
    } else if (SystemSettings::Language == 1) {
        ui->label->setText(QStringLiteral("Local Config"));
        ui->label_2->setText(QStringLiteral("User Config"));
        ui->PButton_Add_2->setToolTip(QStringLiteral("Input"));
    }
}

void Workspace::Device_Family_Set(QString str)
{
    deviceFamilyTag = str;
}

void Workspace::writeBackPrevious(int previous)
{
    if (!autoSaveEnabled)
        return;
    // A previous device configuration goes back with the device-configuration road.
    if (previous >= DeviceSelectionBase)
        return;
    writeEqConfig(previous);
    writeEqConfig_R(previous);
}

void Workspace::onLocalRadioToggled(bool checked)
{
    auto* radio = qobject_cast<CustomRadioButton*>(sender());
    if (!checked || !radio)
        return;
    const int row = CustomRadioButton::numberOf(radio);
    if (row < 0 || row >= localConfigCount)
        return;
    qDebug() << "Selected RadioButton Index:" << row;
    qDebug() << "Radio_Config_Add:" << row;

    const int previous = selectedConfigIndex;
    preselectedRadioIndex = previous;
    writeBackPrevious(previous);
    selectedConfigIndex = row;

    bindLocalConfig(row);

    if (sendEnabled == 1)
        kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_switch_MCU_config, quint32(-1)));

    if (deviceFamilyTag == QLatin1String("QAZWS")) {
        if (getConfig(row) == -1)
            setConfig(row, 0);
        emit send_biaozhi_name(QStringLiteral("xxxx"));
    } else if (deviceFamilyTag == QLatin1String("ABCD") || sendEnabled == 0) {
        emit send_radio_name(row, localConfigs[row]->config_name);
        emit send_radio_name2();
        emit send_ui_biaozhi3(row);
        emit send_biaozhi_name(QStringLiteral("xxxx"));
    }

    emit radio_Change();
}

bool Workspace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
