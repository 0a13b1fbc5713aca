// The Import, Export and Help menus: curve and filter imports (into the
// current configuration or, with the sidebar, into a new one), exports of the
// filters and of the combined response, and the help pages.
#include "gui/mainwindow/MainWindow.h"

#include "core/curves/CurveCsvFile.h"
#include "core/curves/ExportFileName.h"
#include "core/curves/FilterImportBatch.h"
#include "core/curves/FilterImportReport.h"
#include "core/curves/FilterTextFile.h"
#include "core/eq/BandEditor.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLock.h"
#include "core/shell/SafeFile.h"
#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/AddressOpener.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/ModalSeam.h"
#include "gui/widgets/WebPages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>

#include <vector>

QString pendingFilterFilePath;

namespace {

const char* const kBoxSheet =
    "background-color: rgb(56, 56, 56); color: rgb(216, 216, 216);font-family: 微软雅黑;";

bool english()
{
    return SystemSettings::Language == 1;
}

QString byLanguage(const char* englishText, const char* chineseText)
{
    return QString::fromUtf8(english() ? englishText : chineseText);
}

// A menu entry by its data tag (its position when the menu was filled), or by
// its position in its menu; never by its translated text.
int entryOf(QAction* action)
{
    if (!action)
        return -1;
    bool ok = false;
    const int tag = action->data().toInt(&ok);
    if (action->data().isValid() && ok)
        return tag;
    for (QWidget* widget : action->associatedWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget))
            return menu->actions().indexOf(action);
    }
    return -1;
}

void styleQuestionBox(QMessageBox& box, const QString& text)
{
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(QStringLiteral("Kovalin"));
    box.setText(text);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setStyleSheet(QString::fromUtf8(kBoxSheet));
}

// A box as QMessageBox(icon, title, text, Ok, parent) makes it, in the boxes' sheet.
MessageBoxes::Make okBox(QMessageBox::Icon icon)
{
    return [icon](QMessageBox* box) {
        box->setIcon(icon);
        box->setStandardButtons(QMessageBox::Ok);
        box->setStyleSheet(QString::fromUtf8(kBoxSheet));
    };
}

const QString kManualResource = QStringLiteral(":/docs/manual.html");

// A browser cannot read the program's resources: the manual goes into the
// user's cache folder (a file of this user's only) and is opened from there.
// False with the reason when it cannot be put there; *path is where it goes.
bool placeManual(QString* path, QString* why)
{
    *path = kManualResource;
    QFile resource(kManualResource);
    if (!resource.open(QIODevice::ReadOnly)) {
        *why = resource.errorString();
        return false;
    }
    const QByteArray manual = resource.readAll();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty()) {
        *why = QStringLiteral("no cache folder");
        return false;
    }
    *path = QDir(folder).absoluteFilePath(QStringLiteral("manual.html"));
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("the folder cannot be made");
        return false;
    }
    QByteArray present;
    if (SafeFile::readAll(*path, &present, false) && present == manual)
        return true;
    if (!SafeFile::writeAll(*path, manual, false)) {
        *why = QStringLiteral("the file cannot be written");
        return false;
    }
    return true;
}

} // namespace

void MainWindow::connectMenus()
{
    connect(importMenu, &QMenu::triggered, this, &MainWindow::deal_On_triggered);
    connect(exportMenu, &QMenu::triggered, this, &MainWindow::deal_On_triggered2);
    connect(helpMenu, &QMenu::triggered, this, &MainWindow::deal_On_triggered_Help);
}

void MainWindow::connectCurveImportToSidebar()
{
    connect(ui->widget, &Workspace::workspace_finish, this, &MainWindow::recive_workspace_finish);
    // "New Configuration": the sidebar's name editor makes the configuration, then reports it.
    connect(this, &MainWindow::send_tianjia, ui->widget, &Workspace::daorutianjian);
    connect(this, &MainWindow::send_tianjia2, ui->widget, &Workspace::daorutianjia2);
}

void MainWindow::showFileError(const QString& englishText, const QString& chineseText)
{
    QMessageBox* box = MessageBoxes::kept(this, QStringLiteral("fileErrorBox"), okBox(QMessageBox::Critical));
    box->setWindowTitle(english() ? QStringLiteral("Error") : QStringLiteral("错误"));
    box->setText(english() ? englishText : chineseText);
    MessageBoxes::ask(box, box->button(QMessageBox::Ok));
}

void MainWindow::showNoFilterRead(const FilterTextFile::Reading& reading, bool newConfiguration)
{
    showFileError(FilterImportReport::noFilterText(reading, newConfiguration, true),
                  FilterImportReport::noFilterText(reading, newConfiguration, false));
}

void MainWindow::reportFilterImport(const FilterTextFile::Reading& reading, int channel, GainUnit unit)
{
    const auto filled = static_cast<FilterImportReport::Channel>(channel);
    if (!FilterImportReport::hasDetails(reading)) {
        ui->statusbar->showMessage(FilterImportReport::statusText(reading, filled, unit, english()), 5000);
        return;
    }
    QMessageBox* box =
        MessageBoxes::kept(this, QStringLiteral("importReportBox"), okBox(QMessageBox::Information));
    box->setWindowTitle(byLanguage("Import Filters", "导入滤波参数"));
    box->setText(FilterImportReport::summary(reading, filled, unit, english()));
    MessageBoxes::ask(box, box->button(QMessageBox::Ok));
}

void MainWindow::deal_On_triggered(QAction* action)
{
    switch (entryOf(action)) {
    case ImportTargetEntry:
        importCurve(QStringLiteral("tar"));
        break;
    case ImportSourceEntry:
        importCurve(QStringLiteral("fre"));
        break;
    case ImportFiltersEntry:
        importFilters();
        break;
    default:
        break;
    }
}

void MainWindow::importCurve(const QString& kind)
{
    const QString path = get_csv_file();
    if (path.isEmpty())
        return;
    CurvePoints points;
    if (isOwnCurveCsv(path)) {
        points = readCurveText(path);
        setCurveGridOk(true);
    } else {
        points = interpolateToGrid(DisplayFrequencyGrid.data(), DisplayGridSize, readTwoColumnText(path));
    }
    if (!curveGridOk) {
        showFileError(QStringLiteral("Input file data error"), QStringLiteral("输入文件数据有误"));
        return;
    }
    registerImportedCurve(kind, points);
}

void MainWindow::importFilters()
{
    if (isPresetLocked()) {
        qDebug() << "morendevice_name" << selectedDeviceConfigName;
        QMessageBox* box = MessageBoxes::kept(this, QStringLiteral("presetLockedBox"), [](QMessageBox* made) {
            styleQuestionBox(*made, QString());
            made->setStandardButtons(QMessageBox::Yes);
        });
        box->setText(byLanguage("The preset configuration cannot be modified. Please switch to another "
                                "local configuration or machine configuration",
                                "预设配置无法修改，请切换到其他本地配置或者机子配置"));
        box->button(QMessageBox::Yes)->setText(byLanguage("OK", "好的"));
        MessageBoxes::ask(box, box->button(QMessageBox::Yes));
        return;
    }

    const ActiveBandTable active = activeTable();
    const QString previousPath = pendingFilterFilePath;
    const QString path = get_txt_file();
    pendingFilterFilePath = path;
    if (path.isEmpty())
        return;
    // A file without a readable filter changes nothing: no question, no new configuration.
    const FilterTextFile::Reading reading = FilterTextFile::readFile(path);
    if (reading.filters.isEmpty()) {
        pendingFilterFilePath = previousPath;
        showNoFilterRead(reading, false);
        return;
    }

    QMessageBox* box = importQuestionBox();
    // As a new box has it once shown: the first button, Yes, has the focus and
    // takes Return, whichever button was clicked last time.
    QAbstractButton* answer = MessageBoxes::ask(box, box->button(QMessageBox::Yes));

    if (answer && answer == box->button(QMessageBox::Yes)) {
        qDebug() << "autoeqautoeqautoeqautoeq";
        qDebug() << path;
        BandEditor::importFilters(reading, {active.table}, active.gainUnit);
        config_update_ui();
        // The refresh sends a switched-off band's status alone: the device
        // would keep the values the band had before.
        BandEditor::sendSwitchedOffFilters(reading, active);
        // The channel is named where the device shows its channel selector.
        const bool channelsShown = !channelModeCombo->isHidden();
        const FilterImportReport::Channel filled =
            !channelsShown                            ? FilterImportReport::Channel::Both
            : active.channels == EditChannels::First  ? FilterImportReport::Channel::Left
            : active.channels == EditChannels::Second ? FilterImportReport::Channel::Right
                                                      : FilterImportReport::Channel::Both;
        reportFilterImport(reading, int(filled), active.gainUnit);
        return;
    }
    if (answer && answer == box->button(QMessageBox::Ok)) {
        const bool both = isBothChannelsMode(channelModeCombo->currentText());
        if (!both && !rightChannelButton->isChecked())
            qDebug() << "QMessageBox::OkQMessageBox::Ok:" << biaozhi_name;
        else if (both)
            qDebug() << "daoru_biaozhi_name:" << biaozhi_name;
        if (biaozhi_name == QLatin1String("xxxx"))
            emit send_tianjia(1);
        else if (biaozhi_name == QLatin1String("yyyy"))
            emit send_tianjia2(1);
        return;
    }
    // Cancel or Escape: a new configuration still waiting for its name keeps the file it was asked with.
    pendingFilterFilePath = previousPath;
}

void MainWindow::recive_workspace_finish()
{
    const bool both = isBothChannelsMode(channelModeCombo->currentText());
    if (!both && rightChannelButton->isChecked()) {
        qDebug() << "autoeqautoeqautoeqautoeqyouyou";
    } else {
        qDebug() << "autoeqautoeqautoeqautoeq";
        if (!both)
            qDebug() << "autoeqautoeqautoeqautoexxq";
    }

    const GainUnit unit = activeTable().gainUnit;
    const FilterTextFile::Reading reading = pendingFilterFilePath.isEmpty()
                                                ? FilterTextFile::Reading()
                                                : FilterTextFile::readFile(pendingFilterFilePath);
    const bool imported = !reading.filters.isEmpty();
    if (imported) {
        // The new configuration is the file and nothing else: it starts from
        // default bands and no preamp, not from the configuration it was made from.
        for (BandTable* table : {&EQ_L, &EQ_R}) {
            resetPreampRecord(*(*table)[0]);
            for (int band = 1; band <= BandCount; ++band)
                *(*table)[band] = DefaultBandRecord;
        }
        BandEditor::importFilters(reading, {&EQ_L, &EQ_R}, unit);
    }
    config_update_ui();
    if (both) {
        // One set of bands plays on both channels; the right table holds the
        // same, band 11 and the refresh's own changes included.
        for (int i = 0; i < BandTableSize; ++i)
            *EQ_R[i] = *EQ_L[i];
    }

    if (sendEnabled == 1) {
        // Each channel from its own table: in "L/R" the right one may differ
        // where the file set nothing (preamp, band 11, unfilled bands).
        BandRegisterRun::write(FilterImportBatch::frames(EQ_L, both ? EQ_L : EQ_R));
    }
    // A new device configuration was stored before the import: store it again.
    if (selectedConfigIndex >= DeviceSelectionBase)
        emit close_device_save_config(selectedConfigIndex);

    if (imported)
        reportFilterImport(reading, int(FilterImportReport::Channel::Both), unit);
    else if (!pendingFilterFilePath.isEmpty())
        showNoFilterRead(reading, true);
}

// A box made anew for each import would give its buttons new palettes, and the
// style keeps its pictures of buttons per palette: every import would leave a
// set of pictures behind that is never drawn again. One box keeps its buttons.
QMessageBox* MainWindow::importQuestionBox()
{
    if (!importQuestion) {
        importQuestion = new QMessageBox(this);
        styleQuestionBox(*importQuestion, QString());
        importQuestion->setStandardButtons(QMessageBox::Yes | QMessageBox::Ok | QMessageBox::No);
        importQuestion->setEscapeButton(QMessageBox::No);
        MessageBoxes::giveButtonsTheirShades(importQuestion);
    }
    importQuestion->setText(
        byLanguage("Do you want to import the current configuration", "是否导入当前配置"));
    importQuestion->button(QMessageBox::Yes)->setText(byLanguage("Yes", "是的"));
    importQuestion->button(QMessageBox::Ok)->setText(byLanguage("New Configuration", "新建配置"));
    importQuestion->button(QMessageBox::No)->setText(byLanguage("Cancel", "取消"));
    return importQuestion;
}

QString MainWindow::get_txt_file()
{
    return ModalSeam::openFileName(nullptr, QCoreApplication::translate("MainWindow", "Open TXT File"),
                                   QString(), QCoreApplication::translate("MainWindow", "TXT Files (*.txt)"));
}

QString MainWindow::save_csv_file()
{
    return askExportPath(ExportFileName::ResponseFileName, QStringLiteral("csv"));
}

QString MainWindow::save_txt_file()
{
    return askExportPath(ExportFileName::FiltersFileName, QStringLiteral("txt"));
}

QString MainWindow::askExportPath(const QString& fileName, const QString& extension)
{
    const QString proposed = ExportFileName::proposedPath(SystemSettings::EQ_save_file_path, fileName);
    const QString chosen = ModalSeam::saveFileName(this, QStringLiteral("保存文件"), proposed,
                                                   QStringLiteral("(*.%1)").arg(extension));
    const QString path = ExportFileName::withExtension(chosen, extension);
    // The dialog asked about the name as typed; with its extension the name
    // may be another file's, which is not replaced unasked.
    if (path != chosen && QFileInfo(path).exists() && !askToReplace(path))
        return QString();
    return path;
}

bool MainWindow::askToReplace(const QString& path)
{
    QMessageBox* box = MessageBoxes::kept(this, QStringLiteral("replaceFileBox"), [](QMessageBox* made) {
        made->setIcon(QMessageBox::Warning);
        made->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        made->setEscapeButton(QMessageBox::No);
        made->setStyleSheet(QString::fromUtf8(kBoxSheet));
    });
    box->setWindowTitle(byLanguage("Export", "导出"));
    const QString name = QFileInfo(path).fileName();
    box->setText(english() ? QStringLiteral("“%1” already exists. Do you want to replace it?").arg(name)
                           : QStringLiteral("“%1”已存在。要替换它吗？").arg(name));
    box->button(QMessageBox::Yes)->setText(byLanguage("Replace", "替换"));
    box->button(QMessageBox::No)->setText(byLanguage("Cancel", "取消"));
    // Cancel has the focus: Return keeps the file.
    return MessageBoxes::ask(box, box->button(QMessageBox::No)) == box->button(QMessageBox::Yes);
}

void MainWindow::tellExportWritten(const QString& path)
{
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    ui->statusbar->showMessage(english() ? QStringLiteral("Written to %1").arg(where)
                                         : QStringLiteral("已写入 %1").arg(where),
                               10000);
}

void MainWindow::deal_On_triggered2(QAction* action)
{
    switch (entryOf(action)) {
    case ExportFilterFrEntry: {
        qDebug() << "Export filter FR";
        const QString path = save_csv_file();
        if (path.isEmpty()) {
            qDebug() << "FILE_ERR";
            return;
        }
        // The combined curve as the chart draws it: the levels of the drawn
        // table plus its preamp (0 while that preamp is off).
        const GridLevels& combined = chart->combinedLevels();
        const std::vector<double> levels(combined.begin(), combined.end());
        if (!writeLevelsCsv(path, DisplayFrequencyGrid.data(), DisplayGridSize, levels, chartPreampDb))
            showFileError(QStringLiteral("The file could not be written."), QStringLiteral("无法写入文件。"));
        else
            tellExportWritten(path);
        break;
    }
    case ExportFiltersEntry: {
        qDebug() << "Export filters";
        const QString path = save_txt_file();
        if (path.isEmpty()) {
            qDebug() << "FILE_ERR";
            return;
        }
        if (!exportToTXT(path, *activeTable().table))
            showFileError(QStringLiteral("The file could not be written."), QStringLiteral("无法写入文件。"));
        else
            tellExportWritten(path);
        break;
    }
    default:
        break;
    }
}

void MainWindow::deal_On_triggered_Help(QAction* action)
{
    switch (entryOf(action)) {
    case HelpReferenceGuideEntry: {
        QString path;
        QString why;
        if (!placeManual(&path, &why))
            AddressOpener::tellCannotOpen(this, path, why);
        else if (!AddressOpener::open(QUrl::fromLocalFile(path)))
            AddressOpener::tellCannotOpen(this, path);
        qDebug() << "Using TutorialsUsing Tutorials";
        break;
    }
    case HelpProblemFeedbackEntry:
        qDebug() << "Problem feedbackProblem feedback";
        AddressOpener::openOrTell(this, english() ? WebPages::feedbackEnglish : WebPages::feedbackChinese,
                                  QStringLiteral("the feedback form"), QStringLiteral("问题反馈表"));
        break;
    default:
        break;
    }
}
