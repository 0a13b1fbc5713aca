/*
 * Drives the settings window. The constructor loads the stored settings into the form built by
 * Ui_SystemSetting and wires its controls. Each control's slot writes its change into
 * SystemSettings, and most also save the file and emit a signal for the main window. Captions
 * switch between two languages by object name, through kTexts and the version prefixes. The update
 * check goes from Updata_version or the check button, through a network manager made on first use,
 * to replyFinished and parseUpdateManifest, which fill and show the CHECKUPDATA window;
 * settingsWindow and manualUpdateCheck are shared with other code.
 */
#include "gui/settings/SystemSetting.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"
#include "core/update/UpdateManifest.h"
#include "core/update/UpdateRequests.h"
#include "core/update/UpdateSettings.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/update/CHECKUPDATA.h"
#include "gui/widgets/AddressOpener.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/ModalSeam.h"
#include "gui/widgets/WebPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

SystemSetting* settingsWindow = nullptr;
bool manualUpdateCheck = false;

SystemSetting* makeSettingsWindow(QWidget* parent)
{
    // A dialog from the start: made one once built, it would be re-parented
    // and every widget in it styled again.
    settingsWindow = new SystemSetting(parent, Qt::Dialog);
    return settingsWindow;
}

namespace {

// One translatable caption: findChild looks the object up by this name, and applyLanguage takes
// english when Language is 1 and chinese when it is 0.
struct SettingsText
{
    const char* object;
    const char* english;
    const char* chinese;
};

// The window's captions; the four version lines follow them.
const SettingsText kTexts[] = {
    {"label_Head1", "System Setting", "系统设置"},
    {"label_Head3", "Version Information", "版本信息"},
    {"label_language", "Language selection:", "语言选择:"},
    {"label_dir", "EQ Export File Directory:", "EQ导出文件存储目录:"},
    {"UpdataSave", "Change", "更改目录"},
    {"checkBox_firing", "Power-up AutoRun", "开机自动运行"},
    {"checkBox_AotuSave", "Auto-Save workspace", "自动保存工作区"},
    {"checkBox_Filrtered", "Filtered FR alignment", "Filtered FR 对齐"},
    {"checkBox_mute", "High sampling rate mute", "高采样率静音"},
    {"label_close", "Close the main panel:", "关闭主面板:"},
    {"radioButton_close1", "Minimize to tray without exiting", "最小化到托盘, 不退出程序"},
    {"radioButton_close2", "Exit program", "退出程序"},
    {"pushButton_check", "Check Update", "检查更新"},
    {"pushButton_net", "Official Web", "官网"},
    {"pushButton_Reset", "Save Changes", "保存设置"},
};

// Leading texts of the four version labels for one language; noModel is compared with the device
// name so that the placeholder is shown as "..." instead.
struct VersionPrefixes
{
    const char* model;
    const char* noModel; // the model placeholder of this language
    const char* software;
    const char* hardware;
    const char* program;
};

const VersionPrefixes kEnglishVersions = {"Device Model:  ", "Device", "Device software version:  V",
                                          "Device hardware version:  V", "KOVALIN Orvessa current version: "};
const VersionPrefixes kChineseVersions = {"设备型号:  ", "机型", "设备软件版本:  V", "设备硬件版本:  V",
                                          "KOVALIN Orvessa 当前版本: "};

// Language 0 is Chinese and 1 is English, matching the selector's items; every language-dependent
// routine here returns early for any other value.
bool knownLanguage()
{
    return SystemSettings::Language == 0 || SystemSettings::Language == 1;
}

} // namespace

SystemSetting::SystemSetting(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), ui(new Ui_SystemSetting)
{
    // setupUi ends with connectSlotsByName, so the on_<object>_<signal> slots are already wired
    // when it returns; the explicit connections below cover slots whose names do not follow that
    // pattern.
    ui->setupUi(this);
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SystemSetting::Language_Change);

    // setChecked emits toggled, not clicked, so loading the stored values triggers none of the
    // clicked slots and writes nothing back.
    ui->checkBox_firing->setChecked(SystemSettings::Auto_run);
    ui->checkBox_AotuSave->setChecked(SystemSettings::Auto_save);
    ui->checkBox_Filrtered->setChecked(SystemSettings::Filtered_FR_alignment);
    ui->checkBox_mute->setChecked(SystemSettings::High_sampling_rate_mute);

    // The selector starts at 0: English runs the switch once, before anyone listens.
    ui->comboBox->setCurrentIndex(SystemSettings::Language);

    ui->label_PATH->setText(SystemSettings::EQ_save_file_path);

    connect(ui->radioButton_close1, &QRadioButton::clicked, this, &SystemSetting::onClose1Clicked);
    connect(ui->radioButton_close2, &QRadioButton::clicked, this, &SystemSetting::onClose2Clicked);
    connect(ui->checkBox_mute, &QCheckBox::clicked, this, &SystemSetting::onmuteClicked);

    // CloseBehavior true means exit (second button) and false means minimize to tray; as with the
    // boxes, setChecked fires no clicked().
    if (SystemSettings::CloseBehavior)
        ui->radioButton_close2->setChecked(true);
    else
        ui->radioButton_close1->setChecked(true);

    // The auto-save box is built and wired by name but kept hidden, out of the user's reach.
    ui->checkBox_AotuSave->hide();

    // Made once and reused by every update check; each result fills it through one of its show...
    // calls before it is shown.
    m_checkUpdate = new CHECKUPDATA(this, Qt::Dialog);
    m_checkUpdate->setWindowModality(Qt::ApplicationModal);

    // Taken once, so every later update comparison uses the version as stored at construction.
    m_strCurVersion = SystemSettings::KovalinOrvessa_version;

    // No minimize button, and while open the window blocks input to every other window of the
    // program.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
}

SystemSetting::~SystemSetting()
{
    // Only the registered window clears the pointer, so destroying any other instance leaves it
    // intact.
    if (settingsWindow == this)
        settingsWindow = nullptr;
    delete ui;
}

void SystemSetting::Language_Change(int value)
{
    // -1 is the selector with no item (a stored language it does not list):
    // nobody chose a language, so the stored one stays.
    if (value < 0)
        return;
    // Stored and saved before language_changed is emitted, so listeners reading
    // SystemSettings::Language already see the new value; this window's own texts follow last.
    SystemSettings::setLanguage(value);
    saveSystemSettings();
    emit language_changed();
    applyLanguage();
}

void SystemSetting::applyLanguage()
{
    if (!knownLanguage())
        return;
    const bool english = SystemSettings::Language == 1;
    for (const SettingsText& text : kTexts) {
        // Names that find no object are skipped; setProperty("text") works on the labels, buttons,
        // check boxes and radio buttons listed because each has a text property.
        if (QObject* object = findChild<QObject*>(QLatin1String(text.object)))
            object->setProperty("text", QString::fromUtf8(english ? text.english : text.chinese));
    }
    // The version labels are not in kTexts, so they are rebuilt with this language's prefixes.
    refreshVersionInfo();
}

void SystemSetting::refreshVersionInfo()
{
    if (!knownLanguage())
        return;
    const VersionPrefixes& p = SystemSettings::Language == 1 ? kEnglishVersions : kChineseVersions;
    // Example in English: a device name of "Device" gives "Device Model:  ...", while a name such
    // as "X1" gives "Device Model:  X1".
    const QString model = status_bar_value.device_name;
    ui->label_dev_model->setText(QString::fromUtf8(p.model) +
                                 (model == QString::fromUtf8(p.noModel) ? QStringLiteral("...") : model));
    ui->label_dev_softversion->setText(QString::fromUtf8(p.software) + status_bar_value.software_version);
    ui->label_dev_hardversion->setText(QString::fromUtf8(p.hardware) + status_bar_value.hardware_version);
    // Uses the stored version as it is now, not the copy kept in m_strCurVersion.
    ui->label_Version->setText(QString::fromUtf8(p.program) + SystemSettings::KovalinOrvessa_version);
}

void SystemSetting::onLanguageLock(bool enabled)
{
    qDebug() << (enabled ? "language:true" : "language:false");
    ui->comboBox->setEnabled(enabled);
}

void SystemSetting::recive_mute(int state)
{
    qDebug() << "SystemSetting::recive_mute:" << state;
    QCheckBox* box = ui->checkBox_mute;
    // Enabled first, so states 1 and 0 always leave the box usable; a state outside -1..1 changes
    // nothing else.
    box->setEnabled(true);
    // Programmatic ticks emit no clicked(): nothing is stored or sent.
    switch (state) {
    case 1:
        box->show();
        box->setChecked(true);
        break;
    case 0:
        box->show();
        box->setChecked(false);
        break;
    // -1: the box is hidden, cleared and disabled, so it can be neither seen nor clicked.
    case -1:
        box->hide();
        box->setChecked(false);
        box->setEnabled(false);
        break;
    default:
        break;
    }
}

void SystemSetting::on_checkBox_firing_clicked(bool checked)
{
    // Stored, announced to listeners, then saved to the file, in that order.
    SystemSettings::setAuto_run(checked);
    qDebug() << (checked ? "开机自动运行开启" : "开机自动运行关闭");
    emit auto_run_changed(checked);
    saveSystemSettings();
}

void SystemSetting::onClose1Clicked()
{
    SystemSettings::setCloseBehavior(false);
    saveSystemSettings();
}

void SystemSetting::onClose2Clicked()
{
    SystemSettings::setCloseBehavior(true);
    saveSystemSettings();
}

void SystemSetting::on_UpdataSave_clicked()
{
    // An empty result is a cancelled dialog: the stored path and the label stay as they were.
    const QString folder = ModalSeam::existingDirectory(this, QStringLiteral("选择目录"), QDir::homePath());
    if (folder.isEmpty())
        return;
    SystemSettings::setEQ_save_file_path(folder);
    ui->label_PATH->setText(folder);
    saveSystemSettings();
}

void SystemSetting::on_checkBox_Filrtered_clicked(bool checked)
{
    // The file is saved before update_Filtered_FR is emitted, so whatever redraws on it reads the
    // new flag.
    SystemSettings::setFiltered_FR_alignment(checked);
    qDebug() << (checked ? "500Hz对齐" : "取消500Hz对齐");
    saveSystemSettings();
    emit update_Filtered_FR();
}

void SystemSetting::onmuteClicked()
{
    // The device keeps this option; the file takes it at its next write.
    const bool state = ui->checkBox_mute->isChecked();
    SystemSettings::setHigh_sampling_rate_mute(state);
    emit update_Mute(state);
}

void SystemSetting::on_checkBox_AotuSave_clicked(bool checked)
{
    // Sets both the global autoSaveEnabled flag and the stored Auto_save setting, then saves.
    autoSaveEnabled = checked;
    SystemSettings::setAuto_save(checked);
    qDebug() << (checked ? "自动保存" : "手动保存");
    saveSystemSettings();
}

void SystemSetting::on_pushButton_net_clicked()
{
    if (!knownLanguage())
        return;
    const QString page =
        SystemSettings::Language == 1 ? WebPages::officialSiteEnglish : WebPages::officialSiteChinese;
    AddressOpener::openOrTell(this, page, QStringLiteral("the maker's web site"), QStringLiteral("官网"));
}

void SystemSetting::on_pushButton_Reset_clicked()
{
    // Every setting except the mute option was written when it changed, so this button only closes
    // the window.
    close();
}

QNetworkAccessManager* SystemSetting::networkManager()
{
    // Made on first use only, so the finished connection to replyFinished is made a single time.
    if (!m_NetManager) {
        m_NetManager = new QNetworkAccessManager(this);
        connect(m_NetManager, &QNetworkAccessManager::finished, this, &SystemSetting::replyFinished);
    }
    return m_NetManager;
}

void SystemSetting::sendUpdateRequest()
{
    // The answer arrives through the manager's finished signal, in replyFinished.
    getManifest(networkManager(), manifestUrl(UpdateSettings::serverAddress));
    qDebug() << "发送get网络请求";
}

void SystemSetting::Updata_version()
{
    // Without a server there is nobody to ask: a machine that was never given
    // one sees no failure window at start.
    if (!manifestUrl(UpdateSettings::serverAddress).isValid()) {
        qDebug() << "No update server configured";
        return;
    }
    sendUpdateRequest();
}

void SystemSetting::on_pushButton_check_clicked()
{
    // Set first; only a full manifest read in parseUpdateManifest clears it, so it stays set
    // through the no-server path below and through a failed reply.
    manualUpdateCheck = true;
    if (!manifestUrl(UpdateSettings::serverAddress).isValid()) {
        // Retrying cannot help: this build names no server to ask.
        qDebug() << "replyFinished  失败"
                 << " reason:"
                 << "no update server configured";
        // Fills the update window with the not-set-up message and shows it, whatever
        // manualUpdateCheck says.
        m_checkUpdate->showUpdatesNotSetUp(m_strCurVersion);
        m_checkUpdate->show();
        return;
    }
    sendUpdateRequest();
}

void SystemSetting::replyFinished(QNetworkReply* reply)
{
    // Deferred deletion covers every return below; the reply stays readable until control returns
    // to the event loop.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qDebug() << "Supported SSL backends:" << QSslSocket::sslLibraryBuildVersionString();
    qDebug() << "Loaded SSL library:" << QSslSocket::sslLibraryVersionString();

    // A body cut short by a broken connection or a time-out is no manifest.
    if (status == 200 && reply->error() == QNetworkReply::NoError) {
        parseUpdateManifest(QString::fromUtf8(reply->readAll()));
        return;
    }
    qDebug() << "replyFinished  失败";
    // The manifest helper's own reason wins; Qt's error text is logged only when that reason is
    // empty.
    const QString refusal = manifestRefusal(reply);
    qDebug() << "replyFinished  失败"
             << " reason:" << (refusal.isEmpty() ? reply->errorString() : refusal);
    // Shown for automatic and manual checks alike, unlike the up-to-date result.
    m_checkUpdate->showUpdateFailed(m_strCurVersion);
    m_checkUpdate->show();
}

int SystemSetting::parseUpdateManifest(QString body)
{
    UpdateManifest manifest;
    // The free function of the same name parses the JSON; this member only reacts to its status.
    switch (::parseUpdateManifest(body, manifest)) {
    case ManifestStatus::SyntaxError: {
        QMessageBox* box =
            MessageBoxes::kept(this, QStringLiteral("manifestErrorBox"), [](QMessageBox* made) {
                made->setIcon(QMessageBox::Critical);
                made->setWindowTitle(QStringLiteral("检查失败"));
                made->setText(QStringLiteral("服务器地址错误或JSON格式错误!"));
                made->setStandardButtons(QMessageBox::Ok);
            });
        MessageBoxes::ask(box, box->button(QMessageBox::Ok));
        // -1 marks only the not-JSON case; every other outcome returns 0.
        return -1;
    }
    // Valid JSON that is not an object is dropped without a message and leaves manualUpdateCheck
    // set.
    case ManifestStatus::NotObject:
        return 0;
    case ManifestStatus::Read:
        break;
    }

    qDebug() << "Url:" << manifest.Url;
    qDebug() << "Verison" << manifest.LatestVerison << "CurVerison" << m_strCurVersion;
    // Compares the version snapshot from construction with the server's latest version.
    if (isUpdateAvailable(m_strCurVersion, manifest.LatestVerison)) {
        m_checkUpdate->showUpdateAvailable(m_strCurVersion, manifest.LatestVerison, manifest.ReleaseNoteCh,
                                           manifest.ReleaseNoteEn);
        m_checkUpdate->setSoftwareUrl(manifest.Url);
        m_checkUpdate->show();
    } else {
        // Only fills the window; it appears just when the check was manual (below), so an
        // automatic check with nothing new shows nothing.
        m_checkUpdate->showUpToDate(m_strCurVersion);
    }
    // After an available update the window is already shown; for an up-to-date result this is its
    // only show.
    if (manualUpdateCheck)
        m_checkUpdate->show();
    manualUpdateCheck = false;
    return 0;
}

void SystemSetting::showEvent(QShowEvent* event)
{
    // Without a parent the window stays where the window system put it.
    if (QWidget* parent = parentWidget()) {
        // Moved once the window is on screen, where the window system has
        // placed it: by the offset between its own centre and the parent's.
        auto centerOnParent = [this, parent] {
            const QRect area(parent->mapToGlobal(QPoint(0, 0)), parent->size());
            // Example: parent centre (499, 399) and this window's geometry (0, 0, 710, 430),
            // centre (354, 214), give a move by (145, 185).
            move(pos() + area.center() - geometry().center());
        };
        QTimer::singleShot(0, this, centerOnParent);
    }
    QWidget::showEvent(event);
}
