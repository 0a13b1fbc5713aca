/*
 * Runs the software update window: it shows the result of an update check, downloads the package
 * into a fresh folder, unpacks it on a worker thread, checks the installer's signature, starts it
 * detached and quits. m_phase moves from Idle to Downloading to Installing, and each asynchronous
 * callback returns unless the phase is still the one it belongs to, so late reports are dropped.
 * failUpdate and abandonUpdate both return to Idle and remove the folder, the first with a
 * message. The verifier, launcher and quit action can be replaced before an install and otherwise
 * get defaults; the firmware section does nothing.
 */
#include "gui/update/CHECKUPDATA.h"

#include "core/shell/SystemSettings.h"
#include "core/update/AuthenticodeVerifier.h"
#include "core/update/DetachedInstallerLauncher.h"
#include "core/update/PackageDownload.h"
#include "core/update/PackageFileName.h"
#include "core/update/TransferText.h"
#include "core/update/UpdateFolder.h"
#include "core/update/UpdateRequests.h"
#include "core/update/UpdateSettings.h"
#include "gui/update/PackageExtractor.h"
#include "gui/update/Ui_CHECKUPDATA.h"
#include "gui/widgets/AppFont.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <climits>
#include <utility>

namespace {

// The update window speaks Chinese for Language 0 and English otherwise.
bool chinese()
{
    return SystemSettings::Language == 0;
}

QString pick(const char* english, const char* chinese_)
{
    return chinese() ? QString::fromUtf8(chinese_) : QString::fromUtf8(english);
}

struct FailureText
{
    CHECKUPDATA::UpdateFailure failure;
    const char* english;
    const char* chinese;
};

// failUpdate finds its text by a linear scan; a failure absent from this table leaves the message
// empty.
const FailureText failureTexts[] = {
    {CHECKUPDATA::UpdateFailure::NotSecure, "The update address is not secure (HTTPS only)",
     "更新地址不安全（仅支持HTTPS）"},
    {CHECKUPDATA::UpdateFailure::CannotSave, "The update package cannot be saved", "无法保存更新包"},
    {CHECKUPDATA::UpdateFailure::DownloadFolder,
     "The folder \"UpdateProgram\" is a link or not a folder; the update cannot be saved there",
     "文件夹“UpdateProgram”是链接或不是文件夹，无法在其中保存更新"},
    {CHECKUPDATA::UpdateFailure::Download, "Download failed, please try again or manually update",
     "下载失败，请重试或者手动更新"},
    {CHECKUPDATA::UpdateFailure::Unpack, "The update package cannot be unpacked", "更新包无法解压"},
    {CHECKUPDATA::UpdateFailure::NoInstaller, "The update package holds no installer",
     "更新包中没有安装程序"},
    {CHECKUPDATA::UpdateFailure::Signature, "The installer's signature is not trusted",
     "安装程序的签名不可信"},
    {CHECKUPDATA::UpdateFailure::Start, "The installer could not be started", "无法启动安装程序"},
    {CHECKUPDATA::UpdateFailure::TooLarge,
     "The update package is larger than allowed; the download was stopped",
     "更新包超出允许的大小，已停止下载"},
    {CHECKUPDATA::UpdateFailure::TooSlow, "The download took too long and was stopped",
     "下载时间过长，已停止"},
};

// Progress is redrawn at most once per this many milliseconds, except for the first report and any
// report in which all bytes have arrived.
constexpr qint64 kProgressIntervalMs = 100;

} // namespace

CHECKUPDATA::CHECKUPDATA(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), ui(new Ui_CHECKUPDATA), m_folder(std::make_unique<UpdateFolder>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(pick("Check for updates", "检查更新"));
    ui->label_Head1->setText(pick("Software update", "软件更新"));
    ui->label_Head2->setText(pick("Device firmware update", "设备固件更新"));

    // The shared font is saved and restored around the size change, so other users of it keep the
    // size it had.
    gFont.save();
    gFont.setPixelSize(16);
    ui->label_Head1->setFont(gFont.font());
    gFont.restore();

    ui->progressBar->hide();
    ui->label_Progress->hide();
    ui->progressBar_Firmware->hide();
    ui->label_FirmwareProgress->hide();
    m_NetManagerDown = nullptr;
    m_lastElapsed = 0;
    // The quit action defaults to quitting the application. Quitting also abandons any running
    // update, so its files are removed.
    m_quit = [] { QCoreApplication::quit(); };
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &CHECKUPDATA::abandonUpdate);
}

CHECKUPDATA::~CHECKUPDATA()
{
    // A transfer still running is abandoned with its file; its end must not
    // reach this half-destroyed window.
    if (m_NetManagerDown)
        m_NetManagerDown->disconnect(this);
    abandonUpdate();
    delete ui;
}

QString CHECKUPDATA::formatSize(qint64 bytes)
{
    return ::formatSize(bytes);
}

QString CHECKUPDATA::formatSpeed(double bytesPerSecond)
{
    return ::formatSpeed(bytesPerSecond);
}

// A verifier or launcher set here is used by the next install; unpackFinished creates the defaults
// only when none was set.
void CHECKUPDATA::setSignatureVerifier(std::unique_ptr<SignatureVerifier> verifier)
{
    m_verifier = std::move(verifier);
}

void CHECKUPDATA::setInstallerLauncher(std::unique_ptr<InstallerLauncher> launcher)
{
    m_launcher = std::move(launcher);
}

void CHECKUPDATA::setQuitAction(std::function<void()> quit)
{
    m_quit = std::move(quit);
}

// ---- result states of the update check ----

void CHECKUPDATA::setCommonTexts(const QString& current)
{
    setWindowTitle(pick("Check for updates", "检查更新"));
    ui->label_Head1->setText(pick("Software update", "软件更新"));
    ui->label_Head2->setText(pick("Device firmware update", "设备固件更新"));
    ui->label_Version->setText(pick("Current version：", "当前版本：") + current);
    ui->pushButton_Update->setText(pick("Update", "更新"));
    // Progress is hidden and the button shown again only when idle, so a check result arriving
    // mid-download leaves the running progress in place.
    if (m_phase == Phase::Idle) {
        ui->progressBar->hide();
        ui->label_Progress->hide();
        ui->pushButton_Update->show();
    }
}

void CHECKUPDATA::setUpdateButton(bool usable)
{
    ui->pushButton_Update->setEnabled(usable);
    ui->pushButton_Update->setStyleSheet(
        QString::fromLatin1(usable ? updateButtonStyle : updateButtonDisabledStyle));
}

void CHECKUPDATA::showUpToDate(const QString& current)
{
    setCommonTexts(current);
    ui->label_UpVersion->setText(pick("Currently the latest version", "当前为最新版本"));
    setUpdateButton(false);
}

void CHECKUPDATA::showUpdateFailed(const QString& current)
{
    setCommonTexts(current);
    const QString text =
        pick("Connection failed, please try again or manually update", "连接失败，请重试或者手动更新");
    ui->label_UpVersion->setText(text);
    ui->label_UpFirmwareProgress->setText(text);
    setUpdateButton(false);
}

void CHECKUPDATA::showUpdatesNotSetUp(const QString& current)
{
    setCommonTexts(current);
    const QString text = pick("Updates are not set up in this build", "此版本未配置软件更新");
    ui->label_UpVersion->setText(text);
    ui->label_UpFirmwareProgress->setText(text);
    setUpdateButton(false);
}

// Both release notes are accepted and not shown.
void CHECKUPDATA::showUpdateAvailable(const QString& current, const QString& latest, const QString& noteCh,
                                      const QString& noteEn)
{
    Q_UNUSED(noteCh)
    Q_UNUSED(noteEn)
    setCommonTexts(current);
    ui->label_UpVersion->setText(pick("Updatable version:", "可更新版本:") + latest);
    setUpdateButton(true);
}

void CHECKUPDATA::setSoftwareUrl(const QString& url)
{
    m_strSoftwareUrl = url;
}

// ---- download ----

void CHECKUPDATA::on_pushButton_Update_clicked()
{
    slotUpdateNow(m_strSoftwareUrl);
}

void CHECKUPDATA::slotUpdateNow(QString m_strUrl)
{
    // A click while a download or install runs is ignored, so only one update is under way at a
    // time.
    if (m_phase != Phase::Idle)
        return;
    // The manager is created once and kept. replyFinished_over is queued, so onReplyFinished runs
    // on a later pass of the event loop.
    if (!m_NetManagerDown) {
        qDebug() << "m_NetManagerDown == NULL";
        m_NetManagerDown = new QNetworkAccessManager(this);
        connect(this, &CHECKUPDATA::replyFinished_over, this, &CHECKUPDATA::onReplyFinished,
                Qt::QueuedConnection);
        connect(m_NetManagerDown, &QNetworkAccessManager::finished, this, &CHECKUPDATA::replyFinished_zip);
    }
    qDebug() << "connect(m_NetManagerDown) ";

    m_urlDown = QUrl(m_strUrl, QUrl::TolerantMode);
    m_strFileName = packageFileName(m_urlDown);
    qDebug().noquote() << "m_strFileName = " << m_strFileName;

    m_strDownDir.clear();
    m_strDownPath.clear();
    m_downloadComplete = false;
    m_phase = Phase::Downloading;

    if (!m_download) {
        m_download = new PackageDownload(this);
        connect(m_download, &PackageDownload::ended, this, &CHECKUPDATA::downloadEnded);
    }
    // The folder and the file are ready before anything is asked of the server,
    // so a file that cannot be written costs no transfer.
    PackageDownload::Failure failure = PackageDownload::Failure::NotFetchable;
    // failure starts as NotFetchable, so an address that fails isFetchableAddress is reported as
    // NotSecure. Any other start failure counts as CannotSave.
    if (isFetchableAddress(m_urlDown)) {
        // On failure, prepareDownloadFolder has already reported it and reset the phase.
        if (!prepareDownloadFolder())
            return;
        m_strDownPath = m_strDownDir + QLatin1Char('/') + m_strFileName;
        failure = m_download->start(m_NetManagerDown, m_urlDown, m_strDownPath);
    }
    if (failure != PackageDownload::Failure::None) {
        failUpdate(failure == PackageDownload::Failure::NotFetchable ? UpdateFailure::NotSecure
                                                                     : UpdateFailure::CannotSave);
        return;
    }
    m_ReplyDown = m_download->reply();
    connect(m_ReplyDown, &QNetworkReply::downloadProgress, this, &CHECKUPDATA::onDownloadProgress,
            Qt::QueuedConnection);
    m_downTimer.start();
    m_lastElapsed = 0;
    // With m_progressShown false, the first report gets through the throttle.
    m_progressShown = false;

    ui->label_Version->setText(pick("Downloading", "更新中"));
    ui->label_UpVersion->setText(pick("Do not close the software", "请勿关闭软件"));
    ui->pushButton_Update->hide();
}

bool CHECKUPDATA::prepareDownloadFolder()
{
    // A fresh folder of this download's own: whatever an earlier run left in
    // "UpdateProgram" is neither used nor removed.
    const UpdateFolder::Failure failure = m_folder->create(QDir::currentPath());
    if (failure != UpdateFolder::Failure::None) {
        failUpdate(failure == UpdateFolder::Failure::NotAFolder ? UpdateFailure::DownloadFolder
                                                                : UpdateFailure::CannotSave);
        return false;
    }
    m_strDownDir = m_folder->path();
    qDebug().noquote() << "download folder" << m_strDownDir;
    return true;
}

void CHECKUPDATA::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (m_phase != Phase::Downloading)
        return; // a report queued before the transfer ended
    // elapsed is 0 if the timer never started, which leaves the speed at 0. Otherwise 5,000,000
    // bytes after 2,000 ms give 2,500,000 bytes per second.
    const qint64 elapsed = m_downTimer.isValid() ? m_downTimer.elapsed() : 0;
    // After a report drawn at 0 ms, one at 40 ms is skipped and one at 120 ms is drawn. A report
    // whose received count equals the total is drawn whatever the time.
    if (m_progressShown && elapsed - m_lastElapsed < kProgressIntervalMs && bytesReceived != bytesTotal)
        return;
    m_progressShown = true;
    // Average since the request was sent.
    const double speed = elapsed > 0 ? double(bytesReceived) * 1000.0 / double(elapsed) : 0.0;

    ui->progressBar->show();
    ui->label_Progress->show();
    if (bytesTotal <= 0) {
        ui->progressBar->setRange(0, 0); // no length from the server: a busy bar
    } else {
        // The bar counts in int: large packages are shown in coarser steps.
        const qint64 step = bytesTotal / INT_MAX + 1;
        // A 5,000,000,000-byte package gives step 5,000,000,000 / 2,147,483,647 + 1 = 3 and a
        // range of 1,666,666,666. Anything up to INT_MAX bytes keeps step 1.
        ui->progressBar->setRange(0, int(bytesTotal / step));
        ui->progressBar->setValue(int(qBound<qint64>(0, bytesReceived, bytesTotal) / step));
    }
    const QString speedText = formatSpeed(speed);
    ui->label_Progress->setText(QStringLiteral("%1 - %2/%3")
                                    .arg(speedText, 0, QLatin1Char(' '))
                                    .arg(formatSize(bytesReceived), 0, QLatin1Char(' '))
                                    .arg(formatSize(bytesTotal), 0, QLatin1Char(' ')));
    qDebug() << "dSpeed        = " << speed;
    qDebug().noquote() << "speed         = " << speedText;
    m_lastElapsed = elapsed;
}

void CHECKUPDATA::replyFinished_zip(QNetworkReply* reply)
{
    // The manager reports every reply it finishes, and only the current download's is passed on.
    // Clearing m_ReplyDown makes any second report for the same reply ignored.
    if (!m_download || !m_ReplyDown || reply != m_ReplyDown)
        return;
    // The rest is written and the file closed beside the window;
    // downloadEnded() goes on.
    m_download->finish(reply);
    m_ReplyDown = nullptr;
}

void CHECKUPDATA::downloadEnded(const PackageDownload::Result& result)
{
    if (m_phase != Phase::Downloading)
        return;
    // Write, size and time failures end the update here. Every other outcome, network errors
    // included, goes on with its HTTP status through the queued replyFinished_over.
    m_downloadComplete = result.failure == PackageDownload::Failure::None;
    switch (result.failure) {
    case PackageDownload::Failure::WriteFailed:
        failUpdate(UpdateFailure::CannotSave);
        return;
    case PackageDownload::Failure::TooLarge:
        failUpdate(UpdateFailure::TooLarge);
        return;
    case PackageDownload::Failure::TooSlow:
        failUpdate(UpdateFailure::TooSlow);
        return;
    default:
        break;
    }
    emit replyFinished_over(result.status);
}

void CHECKUPDATA::onReplyFinished(int statusCode)
{
    if (m_phase != Phase::Downloading)
        return;
    // Only status 200 with a complete file goes on to installing.
    if (statusCode != 200 || !m_downloadComplete) {
        failUpdate(UpdateFailure::Download);
        return;
    }
    qDebug() << "成功打开";
    installPackage();
}

void CHECKUPDATA::installPackage()
{
    m_phase = Phase::Installing;
    ui->label_Version->setText(pick("Unpacking", "解压中"));
    ui->progressBar->setRange(0, 0);
    ui->progressBar->show();
    ui->label_Progress->clear();
    ui->label_Progress->show();

    // Unpacking takes its time (and a hostile package is stopped by its
    // bounds, not by the window freezing): it runs on a worker thread and
    // reports back through queued calls, dropped if the window is gone.
    m_cancelUnpack = false;
    // m_cancelUnpack has just been reset for this run and is handed to the extractor by address;
    // that is how stopUnpacking asks it to end early. The thread works on copies of the path and
    // folder taken now.
    const QString package = m_strDownPath;
    const QString folder = m_strDownDir;
    m_unpacker = QThread::create([this, package, folder] {
        qint64 shown = -1;
        auto progress = [this, &shown](qint64 done, qint64 total) {
            // A report passes when done is at least 1 MiB (1 << 20 bytes) past the last one
            // passed, counting from -1, or when done equals total. With a 3 MiB total, reports
            // pass near 1, 2 and 3 MiB.
            if (done != total && done - shown < (qint64(1) << 20))
                return;
            shown = done;
            QMetaObject::invokeMethod(
                this, [this, done, total] { onUnpackProgress(done, total); }, Qt::QueuedConnection);
        };
        QString why;
        const bool unpacked =
            extractPackage(package, folder, &why, PackageLimits(), progress, &m_cancelUnpack);
        // The package itself is no installer, whatever its name, and is not
        // needed once unpacked or refused; removing a file of hundreds of
        // megabytes takes its time, here, not in the window.
        QFile::remove(package);
        QMetaObject::invokeMethod(
            this, [this, unpacked] { unpackFinished(unpacked); }, Qt::QueuedConnection);
    });
    m_unpacker->setObjectName(QStringLiteral("update unpacking"));
    m_unpacker->start();
}

void CHECKUPDATA::onUnpackProgress(qint64 done, qint64 total)
{
    if (m_phase != Phase::Installing)
        return;
    // qMax keeps a zero total from giving the range 0 to 0, which would turn the bar into a busy
    // indicator.
    const qint64 step = total / INT_MAX + 1;
    ui->progressBar->setRange(0, int(qMax<qint64>(total, 1) / step));
    ui->progressBar->setValue(int(qBound<qint64>(0, done, total) / step));
    ui->label_Progress->setText(formatSize(done) + QLatin1Char('/') + formatSize(total));
}

void CHECKUPDATA::stopUnpacking()
{
    if (!m_unpacker)
        return;
    // The flag asks the extractor to stop. wait() then lets the thread end before its object is
    // deleted, so the object is not freed while the thread runs.
    m_cancelUnpack = true;
    m_unpacker->wait();
    delete std::exchange(m_unpacker, nullptr);
}

void CHECKUPDATA::unpackFinished(bool unpacked)
{
    // The thread is stopped and freed first, even when the phase has moved on and the result is
    // dropped.
    stopUnpacking();
    if (m_phase != Phase::Installing)
        return;
    if (!unpacked) {
        failUpdate(UpdateFailure::Unpack);
        return;
    }
    // Takes readable regular .exe files, symbolic links excluded, in name order, and uses the
    // first.
    const QStringList installers =
        QDir(m_strDownDir)
            .entryList({QStringLiteral("*.exe")}, QDir::Files | QDir::Readable | QDir::NoSymLinks,
                       QDir::Name);
    if (installers.isEmpty()) {
        failUpdate(UpdateFailure::NoInstaller);
        return;
    }
    const QString installer = m_strDownDir + QLatin1Char('/') + installers.first();

    if (!m_verifier)
        m_verifier = std::make_unique<AuthenticodeVerifier>(UpdateSettings::signerIdentity);
    QString why;
    // The signature is checked before anything is started; a refused installer ends the update
    // with its folder removed.
    if (!m_verifier->verify(installer, &why)) {
        failUpdate(UpdateFailure::Signature);
        return;
    }

    if (!m_launcher)
        m_launcher = std::make_unique<DetachedInstallerLauncher>();
    if (!m_launcher->startDetached(installer, QStringList())) {
        failUpdate(UpdateFailure::Start);
        return;
    }

    removeDownloadFolder();
    m_quit();
}

bool CHECKUPDATA::removeDownloadFolder()
{
    // An empty path means no folder was made or it is already gone, which counts as success. The
    // path is cleared either way, so a second call does nothing.
    if (m_strDownDir.isEmpty())
        return true;
    const bool removed = m_folder->remove();
    qDebug() << (removed ? "删除成功" : "删除失败");
    m_strDownDir.clear();
    return removed;
}

// Resets without a message, on quit and on destruction, whatever phase was running.
void CHECKUPDATA::abandonUpdate()
{
    m_ReplyDown = nullptr;
    // Aborts a transfer still running; its writing thread drops what waits,
    // removes the file and ends.
    delete std::exchange(m_download, nullptr);
    stopUnpacking();
    removeDownloadFolder();
    m_phase = Phase::Idle;
}

// The state is reset first, then the message matching failure is shown and the button enabled so
// the user can try again.
void CHECKUPDATA::failUpdate(UpdateFailure failure)
{
    m_phase = Phase::Idle;
    m_ReplyDown = nullptr;
    delete std::exchange(m_download, nullptr); // removes a file still open
    removeDownloadFolder();

    QString text;
    for (const FailureText& entry : failureTexts)
        if (entry.failure == failure)
            text = pick(entry.english, entry.chinese);
    qDebug().noquote() << "Update failed:" << text;

    ui->progressBar->hide();
    ui->label_Progress->hide();
    ui->label_Version->setText(pick("Update failed", "更新失败"));
    ui->label_UpVersion->setText(text);
    ui->pushButton_Update->setText(pick("Update", "更新"));
    ui->pushButton_Update->show();
    setUpdateButton(true);
}

// ---- device firmware (not offered) ----

void CHECKUPDATA::slotUpdateNowFirmware(QString m_strUrl)
{
    Q_UNUSED(m_strUrl)
}

void CHECKUPDATA::onDownloadFirmwareProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // Connected to nothing; it would only fill the section's hidden bar.
    if (bytesTotal <= 0)
        return;
    // The same int scaling as onDownloadProgress, for the firmware bar.
    const qint64 step = bytesTotal / INT_MAX + 1;
    ui->progressBar_Firmware->setRange(0, int(bytesTotal / step));
    ui->progressBar_Firmware->setValue(int(qBound<qint64>(0, bytesReceived, bytesTotal) / step));
}

void CHECKUPDATA::onReplyFinishedFirmware(int statusCode)
{
    Q_UNUSED(statusCode)
}

void CHECKUPDATA::on_pushButton_Handmovement_clicked() {}

void CHECKUPDATA::on_pushButton_FirmwareUpdate_clicked() {}

// ---- window ----

void CHECKUPDATA::closeEvent(QCloseEvent* event)
{
    // The window is reused; a running download goes on.
    hide();
    event->ignore();
}

void CHECKUPDATA::showEvent(QShowEvent* event)
{
    if (parentWidget()) {
        auto centerOnParent = [this] {
            if (QWidget* parent = parentWidget())
                move(pos() + (parent->geometry().center() - geometry().center()));
        };
        // Centring is deferred by a zero-delay timer so it runs after the window has its shown
        // geometry. It moves by the difference between the two centres and reads the parent again,
        // in case it is gone by then.
        QTimer::singleShot(0, this, centerOnParent);
    }
    QWidget::showEvent(event);
}
