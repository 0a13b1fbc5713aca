#pragma once

#include "core/update/PackageDownload.h"

#include <QElapsedTimer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;
class UpdateFolder;
class InstallerLauncher;
class SignatureVerifier;
class Ui_CHECKUPDATA;

// The update window: shows the outcome of an update check and, on Update,
// downloads the package into a fresh folder inside "UpdateProgram" (written on
// a thread of its own), unpacks it (on a worker thread), verifies the installer
// and starts it. The program quits only once an installer has started; any
// failure is shown here, the fresh folder is removed and Update can be pressed
// again. A quit before that stops the update and removes its folder.
class CHECKUPDATA : public QWidget
{
    Q_OBJECT
public:
    explicit CHECKUPDATA(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CHECKUPDATA() override;

    // The result states of the update check; they do not show the window.
    void showUpToDate(const QString& current);
    void showUpdateFailed(const QString& current);
    // A build without an update server: no check can work, so none is offered.
    void showUpdatesNotSetUp(const QString& current);
    void showUpdateAvailable(const QString& current, const QString& latest, const QString& noteCh,
                             const QString& noteEn);
    void setSoftwareUrl(const QString& url);

    static QString formatSize(qint64 bytes);
    static QString formatSpeed(double bytesPerSecond);

    // The platform's parts, replaceable (tests). Without a verifier set, the
    // installer is checked for the build's signer with AuthenticodeVerifier.
    void setSignatureVerifier(std::unique_ptr<SignatureVerifier> verifier);
    void setInstallerLauncher(std::unique_ptr<InstallerLauncher> launcher);
    // What ends the program after the installer started (QCoreApplication::quit).
    void setQuitAction(std::function<void()> quit);

    // The reasons an update can fail, each with its own text in the window.
    enum class UpdateFailure
    {
        NotSecure,
        CannotSave,
        DownloadFolder, // "UpdateProgram" is a link or not a folder
        Download,
        Unpack,
        NoInstaller,
        Signature,
        Start,
        TooLarge, // the package is larger than an update may be
        TooSlow,  // the download took longer than allowed
    };

    Ui_CHECKUPDATA* ui = nullptr;

signals:
    void replyFinished_over(int statusCode);

public slots:
    void slotUpdateNow(QString m_strUrl);
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void replyFinished_zip(QNetworkReply* reply);
    void onReplyFinished(int statusCode);
    // Device firmware is not updated from here: the firmware section lies
    // outside the window and its slots do nothing.
    void slotUpdateNowFirmware(QString m_strUrl);
    void onDownloadFirmwareProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onReplyFinishedFirmware(int statusCode);

private slots:
    void on_pushButton_Update_clicked();
    void on_pushButton_Handmovement_clicked();
    void on_pushButton_FirmwareUpdate_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Phase
    {
        Idle,
        Downloading,
        Installing,
    };
    void setCommonTexts(const QString& current);
    void setUpdateButton(bool usable);
    void failUpdate(UpdateFailure failure);
    // The file is closed (kept or removed); the download's end goes on here.
    void downloadEnded(const PackageDownload::Result& result);
    // At quit: the download or unpacking stopped, its threads ended and its
    // folder removed.
    void abandonUpdate();
    // Makes the fresh download folder; false when it cannot be made.
    bool prepareDownloadFolder();
    bool removeDownloadFolder();
    // Unpacks on a worker thread; unpackFinished goes on on this thread.
    void installPackage();
    void onUnpackProgress(qint64 done, qint64 total);
    void unpackFinished(bool unpacked);
    void stopUnpacking();

    QNetworkAccessManager* m_NetManagerDown = nullptr;
    PackageDownload* m_download = nullptr;
    // The running download's reply, owned by m_download; null while nothing
    // is downloaded. The package's file is written on m_download's own thread.
    QNetworkReply* m_ReplyDown = nullptr;
    QUrl m_urlDown;
    QString m_strFileName;
    QElapsedTimer m_downTimer;
    qint64 m_lastElapsed = 0;
    // Progress is shown a few times a second, not for every piece received.
    bool m_progressShown = false;
    QString m_strDownDir;
    QString m_strDownPath;
    QString m_strSoftwareUrl;
    bool m_downloadComplete = false;
    Phase m_phase = Phase::Idle;
    std::unique_ptr<SignatureVerifier> m_verifier;
    std::unique_ptr<InstallerLauncher> m_launcher;
    std::function<void()> m_quit;
    std::unique_ptr<UpdateFolder> m_folder;
    QThread* m_unpacker = nullptr;
    std::atomic_bool m_cancelUnpack{false};
};
