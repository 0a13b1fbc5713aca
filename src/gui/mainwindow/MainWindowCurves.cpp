// The source and target curves: the two curve combos and their popup lists,
// selecting, drawing and removing a listed curve, and registering an
// imported one (name dialog, copy, list entry, selection).
#include "gui/mainwindow/MainWindow.h"

#include "core/curves/CurveFileNaming.h"
#include "core/curves/CurveListFile.h"
#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/AccountItem.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/ModalSeam.h"
#include "gui/widgets/MyDialog.h"
#include "gui/widgets/MyDialog3.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const char* const kPopupListSheet =
    "QListWidget{outline:0px; border-radius:20px;background: rgba(0,0,0,1);padding-top:10px;"
    "padding-bottom:10px;}QListWidget::item{margin-top:0px;margin-bottom:0px;height:40px;}"
    "QListWidget::item:selected{color: rgb(216, 216, 216); border-radius:8px; background:rgba(56, 56, 56, "
    "0);}QListWidget::item:hover{border-radius:8px;background-color:rgb(56, 56, 56);}QListWidget::item "
    "QLabel { color: rgb(216, 216, 216);background-color: transparent; }"
    "QToolButton{background-color:transparent;}";

const QString kFre = QStringLiteral("fre");
const QString kTar = QStringLiteral("tar");

// A curve combo's whole sheet under its own object name: white text while a
// curve is chosen, grey for the placeholder.
QString curveComboSheet(const QComboBox* combo, bool chosen)
{
    // each combo's sheet writes the font family its own way
    const bool source = combo->objectName() == QLatin1String("comboBox");
    return QStringLiteral("#%1{font-family: %2;font-size: 14px;color: %3;border-radius: 14px;"
                          "background: #000000;padding-left: 12px;padding-right: 12px;"
                          "border: 2px solid rgb(56, 56, 56);}"
                          "#%1 QAbstractItemView{border: none;}"
                          "#%1::drop-down{right: 6px;border: none;}"
                          "#%1::down-arrow:on{width: 12px;height: 12px;"
                          "border-image: url(:ThirdPartyResources/images/ArrowUpBold.png);}"
                          "#%1::down-arrow{width: 12px;height: 12px;"
                          "border-image: url(:ThirdPartyResources/images/ArrowDownBold.png);}")
        .arg(combo->objectName(), source ? QStringLiteral("微软雅黑") : QStringLiteral("\"微软雅黑\""),
             chosen ? QStringLiteral("#FFFFFF") : QStringLiteral("#808080"));
}

CurveRows toRows(const CurvePoints& points)
{
    CurveRows rows;
    rows.reserve(points.size());
    for (const QVector<double>& p : points)
        rows.append(QPointF(p.value(0), p.value(1)));
    return rows;
}

// The name field of a curve combo cannot be typed into; a click on it opens
// the list, as a click anywhere on a plain combo does. It opens on the release:
// opened on the press, the list would take that release as a click outside
// itself and close again.
class OpenListOnClick : public QObject
{
public:
    explicit OpenListOnClick(QComboBox* combo) : QObject(combo), combo(combo) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (type == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            combo->showPopup();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* combo;
};

AccountItem* rowWidget(QListWidget* list, int row)
{
    return qobject_cast<AccountItem*>(list->itemWidget(list->item(row)));
}

} // namespace

void MainWindow::setupCurveCombos()
{
    CustomComboBox* const combos[] = {ui->comboBox, ui->targetComboBox};
    const char* const placeholders[] = {"Source FR", "Target"};
    for (int i = 0; i < 2; ++i) {
        combos[i]->setEditable(true);
        QLineEdit* edit = combos[i]->lineEdit();
        edit->setPlaceholderText(QString::fromLatin1(placeholders[i]));
        edit->setReadOnly(true);
        edit->installEventFilter(new OpenListOnClick(combos[i]));
    }

    frePopupList = new QListWidget(this);
    tarPopupList = new QListWidget(this);
    QListWidget* const lists[] = {frePopupList, tarPopupList};
    for (int i = 0; i < 2; ++i) {
        QListWidget* list = lists[i];
        list->installEventFilter(this);
        list->verticalScrollBar()->installEventFilter(this);
        list->setStyleSheet(QString::fromLatin1(kPopupListSheet));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        combos[i]->setModel(list->model());
        combos[i]->setView(list);
        combos[i]->setMaxVisibleItems(5);
        QWidget* popup = combos[i]->view()->window();
        popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        popup->setAttribute(Qt::WA_TranslucentBackground);
        // The look of no curve chosen while the list is still empty: given
        // later, it restyles every listed curve row with the combo.
        showCurveComboLook(i == 0, false);
    }
}

void MainWindow::appendCurveRow(const QString& kind, int index, const QString& name)
{
    QListWidget* list = kind == kFre ? frePopupList : tarPopupList;
    if (curveRowCloseIcon.isNull())
        curveRowCloseIcon = AccountItem::defaultCloseIcon();
    auto* row = new AccountItem(list->viewport(), curveRowCloseIcon);
    row->setAccount(index, name);
    row->setType(kind);
    const bool source = kind == kFre;
    connect(row, &AccountItem::signalShowAccountInfo, this, [this, source](int index, const QString& name) {
        // A listed curve whose file is gone: say so rather than show nothing.
        const QString path = index >= 0 && index < curveFileCount ? curveFileTable[index].path : QString();
        if (!QFileInfo(path).isFile()) {
            (source ? ui->comboBox : ui->targetComboBox)->hidePopup();
            showFileError(
                QStringLiteral("The file of the curve \u201c%1\u201d is missing:\n%2").arg(name, path),
                QStringLiteral("曲线\u201c%1\u201d的文件不存在：\n%2").arg(name, path));
            return;
        }
        if (source)
            fre_sltShowAccountInfo(index, name);
        else
            tar_sltShowAccountInfo(index, name);
    });
    connect(row, &AccountItem::signalRemoveAccount, this, &MainWindow::sltRemoveAccount);
    auto* item = new QListWidgetItem(list);
    list->setItemWidget(item, row);
}

void MainWindow::addFreItem(int index, const QString& name)
{
    appendCurveRow(kFre, index, name);
    if (index == SystemSettings::Pre_select_fre_index)
        fre_sltShowAccountInfo(index, name);
}

void MainWindow::addTarItem(int index, const QString& name)
{
    appendCurveRow(kTar, index, name);
    if (index == SystemSettings::Pre_select_tar_index)
        tar_sltShowAccountInfo(index, name);
}

void MainWindow::rebuildCurveLists()
{
    for (int i = 0; i < curveFileCount; ++i) {
        const CurveFileRecord& entry = curveFileTable[i];
        if (entry.type == kFre)
            addFreItem(i, entry.name);
        else if (entry.type == kTar)
            addTarItem(i, entry.name);
    }
}

void MainWindow::fre_sltShowAccountInfo(int index, QString accountUserId)
{
    SystemSettings::setPre_select_fre_index(index);
    saveSystemSettings();
    setSourceCurveChosen(true);
    for (int row = 0; row < frePopupList->count(); ++row) {
        if (AccountItem* item = rowWidget(frePopupList, row); item && item->getIndex() == index) {
            ui->comboBox->setCurrentIndex(row);
            break;
        }
    }
    const QString path = index >= 0 && index < curveFileCount ? curveFileTable[index].path : QString();
    chart->setSourceCurve(toRows(readCurveText(path)));
    showCurveComboLook(true, true);
    ui->comboBox->setEditText(accountUserId);
    ui->comboBox->hidePopup();
}

void MainWindow::tar_sltShowAccountInfo(int index, QString accountUserId)
{
    SystemSettings::setPre_select_tar_index(index);
    saveSystemSettings();
    setTargetCurveChosen(true);
    for (int row = 0; row < tarPopupList->count(); ++row) {
        if (AccountItem* item = rowWidget(tarPopupList, row); item && item->getIndex() == index) {
            ui->targetComboBox->setCurrentIndex(row);
            break;
        }
    }
    const QString path = index >= 0 && index < curveFileCount ? curveFileTable[index].path : QString();
    chart->setTargetCurve(toRows(readCurveText(path)));
    showCurveComboLook(false, true);
    ui->targetComboBox->setEditText(accountUserId);
    ui->targetComboBox->hidePopup();
}

void MainWindow::sltRemoveAccount(int index)
{
    if (index < 0 || index >= curveFileCount)
        return;
    const QString kind = curveFileTable[index].type;
    const int& freSelection = SystemSettings::Pre_select_fre_index;
    const int& tarSelection = SystemSettings::Pre_select_tar_index;
    const int keptFre = freSelection == index ? -1 : freSelection;
    const int keptTar = tarSelection == index ? -1 : tarSelection;
    // The selections that stay are found again by name once the list is renumbered.
    auto nameOf = [](int selection, const QString& wanted) {
        return selection >= 0 && selection < curveFileCount && curveFileTable[selection].type == wanted
                   ? curveFileTable[selection].name
                   : QString();
    };
    const QString freName = nameOf(keptFre, kFre);
    const QString tarName = nameOf(keptTar, kTar);

    // The list is rewritten before any file goes; if it cannot be, nothing changes.
    if (!removeCurveAndDataFile(index)) {
        showFileError(QStringLiteral("The curve list could not be saved; the curve was not removed."),
                      QStringLiteral("无法保存曲线列表，曲线未删除。"));
        return;
    }
    SystemSettings::setPre_select_fre_index(keptFre);
    SystemSettings::setPre_select_tar_index(keptTar);

    if (kind == kFre) {
        setSourceCurveChosen(false);
        chart->removeSourceCurve();
    } else if (kind == kTar) {
        setTargetCurveChosen(false);
        chart->removeTargetCurve();
    }

    tar_fre_sltRemoveAllAccounts();

    auto firstNamed = [](const QString& wanted, const QString& name, int fallback) {
        if (name.isEmpty())
            return fallback;
        for (int i = 0; i < curveFileCount; ++i) {
            if (curveFileTable[i].type == wanted && curveFileTable[i].name == name)
                return i;
        }
        return fallback;
    };
    SystemSettings::setPre_select_tar_index(firstNamed(kTar, tarName, tarSelection));
    SystemSettings::setPre_select_fre_index(firstNamed(kFre, freName, freSelection));

    rebuildCurveLists();
    refreshCurveComboTexts();
    // The filtered and the compensated curves depend on both curves.
    chart->redrawCurveLayers();
    // A cleared selection must not name another curve after a restart.
    saveSystemSettings();
}

void MainWindow::tar_fre_sltRemoveAllAccounts()
{
    const std::pair<CustomComboBox*, QListWidget*> pairs[] = {{ui->comboBox, frePopupList},
                                                              {ui->targetComboBox, tarPopupList}};
    for (const auto& [combo, list] : pairs) {
        combo->lineEdit()->clear();
        // A row's own signal may have asked for this: rows go after the current event.
        while (list->count() > 0) {
            if (QWidget* row = list->itemWidget(list->item(0)))
                row->deleteLater();
            delete list->takeItem(0);
        }
        combo->hidePopup();
    }
}

void MainWindow::showCurveComboLook(bool source, bool chosen)
{
    CustomComboBox* combo = source ? ui->comboBox : ui->targetComboBox;
    // The same sheet again would restyle the combo and its list for nothing.
    const QString sheet = curveComboSheet(combo, chosen);
    if (combo->styleSheet() != sheet)
        combo->setStyleSheet(sheet);
}

void MainWindow::refreshCurveComboTexts()
{
    // Language 1 is English; every other value takes the Chinese placeholders.
    const bool english = SystemSettings::Language == 1;
    if (!sourceCurveChosen) {
        showCurveComboLook(true, false);
        ui->comboBox->setCurrentText(english ? QStringLiteral("Source FR") : QStringLiteral("源频响"));
    }
    if (!targetCurveChosen) {
        showCurveComboLook(false, false);
        ui->targetComboBox->setCurrentText(english ? QStringLiteral("Target") : QStringLiteral("目标"));
    }
}

QString MainWindow::get_csv_file()
{
    const QString path = ModalSeam::openFileName(
        this, QStringLiteral("选择文件"), lastCurveDir,
        QStringLiteral("所有文件(*.csv *.txt *.mic);;CSV 文件 (*.csv);;文本文件 (*.txt);;MIC 文件 (*.mic)"));
    if (!path.isEmpty())
        lastCurveDir = QFileInfo(path).absolutePath();
    return path;
}

void MainWindow::openDialog_fre()
{
    MyDialog3 dialog(this);
    connect(&dialog, &MyDialog3::accepted3, this, &MainWindow::receiveDialogInput_fre);
    if (ModalSeam::exec(&dialog) != QDialog::Accepted) {
        pendingCurveName.clear();
        qDebug() << "openDialog_freopenDialog_fre";
    }
}

void MainWindow::openDialog_tar()
{
    MyDialog dialog(this);
    connect(&dialog, qOverload<const QString&>(&MyDialog::accepted), this,
            &MainWindow::receiveDialogInput_tar);
    if (ModalSeam::exec(&dialog) != QDialog::Accepted)
        pendingCurveName.clear();
}

void MainWindow::receiveDialogInput_fre(QString name)
{
    pendingCurveName = name;
}

void MainWindow::receiveDialogInput_tar(QString name)
{
    pendingCurveName = name;
}

bool MainWindow::registerImportedCurve(const QString& kind, const CurvePoints& points)
{
    const bool source = kind == kFre;
    if (source)
        openDialog_fre();
    else
        openDialog_tar();
    if (pendingCurveName.isEmpty())
        return false;

    // The name is listed as typed; its data file never leaves its folder and
    // never replaces a listed curve's file.
    const QString name = uniqueCurveName(kind, pendingCurveName);
    const QString path = curveDataFilePath(kind, name);
    if (!source)
        qDebug() << "result:" << points;

    // Row and entry only once the copy and the list are written.
    if (path.isEmpty() || !writeCurveCsv(path, points)) {
        showFileError(QStringLiteral("The curve could not be saved."), QStringLiteral("无法保存曲线文件。"));
        return false;
    }
    if (!addCurveFileEntry(kind, curveFileCount, name, path)) {
        QFile::remove(path);
        showFileError(QStringLiteral("The curve list could not be saved; the curve was not added."),
                      QStringLiteral("无法保存曲线列表，曲线未添加。"));
        return false;
    }
    const int index = curveFileCount - 1;
    appendCurveRow(kind, index, name);
    if (source)
        fre_sltShowAccountInfo(index, name);
    else
        tar_sltShowAccountInfo(index, name);
    return true;
}
