#include "gui/sidebar/Workspace.h"

#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/shell/SystemSettings.h"
#include "core/shell/ThreadPool.h"
#include "gui/sidebar/CustomDialog.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

void initDefaultBands()
{
    bindLocalConfig(0);
    if (localConfigCount != 0)
        return;
    resetCurrentBandValues();
}

QString Workspace::radioStyleSheet()
{
    return QStringLiteral(
        "QRadioButton{ width: 154px; height: 40px; font-size: 16px;}QRadioButton:unchecked {    color: "
        "rgb(56,56,56);}QRadioButton:checked {    color: rgb(216,216,216);    background-color: "
        "rgb(56,56,56);}QRadioButton::indicator {    width: 0px;    height: 0px;    padding-left: 12px;    "
        "padding-right: 6px;    padding-top: 10px;    padding-bottom: "
        "10px;}QRadioButton::indicator:unchecked "
        "{image:none;}QRadioButton::indicator:checked {image:none;}");
}

Workspace::Workspace(QWidget* parent, const QString& name, const QString& styleSheet)
    : QWidget(parent), ui(new Ui_Workspace)
{
    if (!name.isEmpty())
        setObjectName(name);
    // The rows' look, once for all of them, in the sheet of the widget that
    // holds them: each row is made in place under it and styled when first shown.
    ui->setupUi(this, styleSheet, radioStyleSheet());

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

    userSlotChooser = new CustomDialog(this);

    if (SystemSettings::Language == 0 || SystemSettings::Language == 1)
        Language_Change_WorkSpaceUi();

    connect(this, &Workspace::qiehuan_radio_Change, this, &Workspace::EQ_config_Device_Update);
    connect(this, &Workspace::qiehuan_radio_Change2, this, &Workspace::qiehuan_EQ_config_Device_Update);

    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    installEventFilter(this);
}

Workspace::~Workspace()
{
    delete ui;
}

void Workspace::Local_Radio_Add(int row, const QString& name)
{
    auto* radio = new CustomRadioButton(ui->scrollAreaWidgetContents);
    radio->setText(ConfigNameRules::localLabel(name));
    radio->setObjectName(QStringLiteral("RadioButton_%1").arg(row));
    ui->verticalLayout->addWidget(radio);
    localRadioList.append(radio);
    connect(radio, &QRadioButton::toggled, this, &Workspace::onLocalRadioToggled);
    connect(radio, &CustomRadioButton::radio_remove, this, &Workspace::Local_Radio_Remove);
    connect(radio, &CustomRadioButton::Input_Index, this, &Workspace::Device_Radio_Config_Input);
    radio->setChecked(row == 0);
    lastAddedLocalRadio = radio;
}

void Workspace::Local_Radio_Remove(int index)
{
    const int row = index;
    const int n = localRadioList.size();
    qDebug() << "YHNJUMKIKK" << ui->verticalLayout->count();
    if (row < 0 || row >= n || row >= localConfigCount) {
        qDebug() << "error:" << row;
        return;
    }
    qDebug() << " *****************************************radio_delete: " << row;
    const bool wasSelected = selectedConfigIndex == row;

    // The radio may be running its own menu action: it goes once that has returned.
    CustomRadioButton* removed = localRadioList.takeAt(row);
    dropRadio(removed);
    for (int k = row; k < localRadioList.size(); ++k)
        localRadioList.at(k)->setObjectName(QStringLiteral("RadioButton_%1").arg(k));

    // Files, stores, channel modes and the selection move together.
    removeLocalConfiguration(row);

    if (!wasSelected)
        return;
    if (localConfigCount != 0 && !localRadioList.isEmpty()) {
        qDebug() << localRadioList.first()->objectName();
        localRadioList.first()->setChecked(true);
        return;
    }
    resetCurrentBandValues();
    emit radio_Change();
}

void Workspace::dropRadio(QRadioButton* radio)
{
    if (!radio)
        return;
    radio->hide();
    // Its name goes at once, so no look-up by name finds it before it is gone.
    radio->setObjectName(QString());
    if (QLayout* layout = radio->parentWidget() ? radio->parentWidget()->layout() : nullptr)
        layout->removeWidget(radio);
    ui->verticalLayout->removeWidget(radio);
    ui->verticalLayout_2->removeWidget(radio);
    // An unchecked radio cannot leave the exclusive group checked behind it.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->deleteLater();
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
    if (userSlotChooser)
        userSlotChooser->Language_Change_CustomDialog(SystemSettings::Language);
}

bool Workspace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && localNameEditor && watched != localNameEditor) {
        // A press elsewhere in the sidebar names the new local configuration;
        // an empty name keeps the editor open.
        CustomLineEdit* editor = localNameEditor;
        // Installed on the sidebar only: the press is in its coordinates.
        const QPoint inEditor = editor->mapFrom(this, static_cast<QMouseEvent*>(event)->pos());
        if (!editor->rect().contains(inEditor) && !editor->text().isEmpty())
            onLocalConfigNamed(editor);
        return false;
    }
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
