// The window's side of the response chart: its place above the band panel
// with the channel-mode row, and the six layer switches, which are stored
// and passed on to the chart.
#include "gui/mainwindow/MainWindow.h"

#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Style sheet for the channel-mode selector; setupChart applies it.
const char* const kChannelModeComboSheet =
    "QComboBox{background-color: rgb(0, 0, 0);border: 2px solid rgb(56, 56, 56);border-radius: 10px;"
    "color: rgb(255, 255, 255);font-family: \"微软雅黑\";padding-left: 8px;}"
    "QComboBox::drop-down{border: none;}"
    "QComboBox::down-arrow{image: url(:ThirdPartyResources/images/ArrowDownBold.png);width: 10px;height: "
    "10px;}"
    "QComboBox::down-arrow:on{image: url(:ThirdPartyResources/images/ArrowUpBold.png);width: 12px;height: "
    "12px;}"
    "QComboBox QAbstractItemView{color: rgb(255, 255, 255);background-color: rgb(0, 0, 0);"
    "selection-background-color: gray;outline: 0px;}"
    "QComboBox QAbstractItemView::item{height: 30px;}"
    "QComboBox QAbstractItemView::item:hover{background-color: gray;}"
    "QComboBox QAbstractItemView::item:selected{background-color: gray;}";

// Language 1 gives English; any other value gives the Chinese text. The text names the layer that
// the checked state shows.
void showCompensatedText(QCheckBox* box, bool compensated)
{
    const bool english = SystemSettings::Language == 1;
    if (compensated)
        box->setText(english ? QStringLiteral("Compensated") : QStringLiteral("补偿"));
    else
        box->setText(english ? QStringLiteral("Raw") : QStringLiteral("原始"));
}

} // namespace

// A vertical layout goes into widget_3: a top row made of two horizontal layouts, with the chart
// below it. The bare QLabels fill space.
void MainWindow::setupChart()
{
    // The window's own filter sees the chart's input too (arrow keys, activity).
    chart->installEventFilter(this);

    channelModeLabel = new QLabel(this);
    channelModeLabel->setText(QStringLiteral("PEQ Mode:"));
    channelModeLabel->setIndent(25);
    channelModeLabel->setStyleSheet(QStringLiteral("background: #000000; width: 5px;"));
    channelModeCombo->setStyleSheet(QString::fromUtf8(kChannelModeComboSheet));

    auto* left = new QHBoxLayout();
    left->setContentsMargins(0, 25, 0, 0);
    left->setSpacing(1);
    left->addWidget(channelModeLabel);
    left->addWidget(channelModeCombo);
    left->addSpacing(60);
    left->addWidget(new QLabel(this));
    left->addWidget(new QLabel(this));
    auto* right = new QHBoxLayout();
    right->setContentsMargins(0, 25, 0, 0);
    right->addWidget(new QLabel(this));
    right->addSpacing(100);
    right->addWidget(rightChannelButton);
    auto* top = new QHBoxLayout();
    top->addLayout(left);
    top->addLayout(right);
    auto* host = new QVBoxLayout();
    host->setContentsMargins(0, 0, 0, 0);
    host->addLayout(top);
    host->addWidget(chart);
    // setLayout moves the layouts, and the widgets in them, under widget_3.
    ui->widget_3->setLayout(host);

    // The combined response is drawn only once the chart sits in its layout.
    chart->drawCombinedResponse();
}

void MainWindow::on_checkBox_target_clicked(bool checked)
{
    // Each handler stores its flag in SystemSettings before telling the chart. The box names do
    // not match the layers: EQ sets Combined, combined sets Filtered, and open sets Raw, which the
    // chart shows as compensated.
    SystemSettings::setTarget_Mark(checked);
    chart->showTarget(checked);
    qDebug() << "on_checkBox_target_clicked:" << checked;
}

void MainWindow::on_checkBox_frequency_clicked(bool checked)
{
    SystemSettings::setSource_Mark(checked);
    chart->showSource(checked);
}

void MainWindow::on_checkBox_each_clicked(bool checked)
{
    SystemSettings::setEach_Mark(checked);
    chart->showEach(checked);
}

void MainWindow::on_checkBox_EQ_clicked(bool checked)
{
    SystemSettings::setCombined_Mark(checked);
    chart->showCombined(checked);
    qDebug() << "on_checkBox_EQ_clicked:" << checked;
}

void MainWindow::on_checkBox_combined_clicked(bool checked)
{
    SystemSettings::setFiltered_Mark(checked);
    chart->showFiltered(checked);
}

void MainWindow::on_checkBox_open_clicked(bool checked)
{
    SystemSettings::setRaw_Mark(checked);
    showCompensatedText(ui->checkBox_open, checked);
    chart->showCompensated(checked);
    qDebug() << "on_checkBox_open_clicked:" << checked;
}

void MainWindow::CheckBox_Change_UI()
{
    // setChecked does not emit clicked, so none of the six handlers run. That is why the layers
    // and the open box's text are set below.
    ui->checkBox_open->setChecked(SystemSettings::Raw_Mark);
    ui->checkBox_combined->setChecked(SystemSettings::Filtered_Mark);
    ui->checkBox_EQ->setChecked(SystemSettings::Combined_Mark);
    ui->checkBox_each->setChecked(SystemSettings::Each_Mark);
    ui->checkBox_frequency->setChecked(SystemSettings::Source_Mark);
    ui->checkBox_target->setChecked(SystemSettings::Target_Mark);

    // What the six box handlers leave behind, with each curve drawn once.
    ResponseChart::Layers layers;
    layers.target = SystemSettings::Target_Mark;
    layers.each = SystemSettings::Each_Mark;
    layers.filtered = SystemSettings::Filtered_Mark;
    layers.compensated = SystemSettings::Raw_Mark;
    layers.source = SystemSettings::Source_Mark;
    layers.combined = SystemSettings::Combined_Mark;
    showCompensatedText(ui->checkBox_open, layers.compensated);
    // All six layers are passed in one call instead of one call per box.
    chart->setLayers(layers);
}
