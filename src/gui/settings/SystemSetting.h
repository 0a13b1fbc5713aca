#pragma once

#include <QString>
#include <QWidget>

class CHECKUPDATA;
class QNetworkAccessManager;
class QNetworkReply;
class QShowEvent;
class Ui_SystemSetting;

// The settings window: language, start at log-in, what closing the main
// window does, the export folder, the filtered curve's 500 Hz alignment and
// the device's high-rate mute, plus the device's and the program's versions.
// Every change takes effect at once and, except the mute option, is written
// to the settings file at once. Created once by the main window (its child,
// a dialog window), hidden and shown, never deleted while the window lives.
class SystemSetting : public QWidget
{
    Q_OBJECT
public:
    explicit SystemSetting(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~SystemSetting() override;

    Ui_SystemSetting* ui = nullptr;
    // The update check's network access (child of this window), made by
    // networkManager() at the first check: made at start, it loads Qt's
    // network plug-ins before the main window shows.
    QNetworkAccessManager* m_NetManager = nullptr;
    QNetworkAccessManager* networkManager();
    // The program's version text, as the settings record holds it at construction.
    QString m_strCurVersion;
    // The update window (child of this window, a modal dialog of its own).
    CHECKUPDATA* m_checkUpdate = nullptr;

    // The device's model and versions and the program's version, in the
    // current language (0 or 1; any other value changes nothing).
    void refreshVersionInfo();
    // Every text of the window in the current language (0 or 1 only).
    void applyLanguage();
    // The language selector is usable only while the device's format allows editing.
    void onLanguageLock(bool enabled);
    // Shows the device's mute option: 1 ticked, 0 not ticked, -1 hidden.
    void recive_mute(int state);
    // Reads an update manifest; -1 when it is not JSON.
    int parseUpdateManifest(QString body);

signals:
    void language_changed();
    void auto_run_changed(bool checked);
    void update_Filtered_FR();
    void update_Mute(bool checked);

public slots:
    void Language_Change(int value);
    void Updata_version();
    void on_pushButton_check_clicked();
    void on_checkBox_AotuSave_clicked(bool checked);
    void on_pushButton_net_clicked();
    void on_pushButton_Reset_clicked();
    void on_checkBox_firing_clicked(bool checked);
    void on_UpdataSave_clicked();
    void onClose1Clicked();
    void onClose2Clicked();
    void onmuteClicked();
    void replyFinished(QNetworkReply* reply);
    void on_checkBox_Filrtered_clicked(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The update check's one request to the configured server.
    void sendUpdateRequest();
};

// The one settings window, created by the main window; null before and after it.
extern SystemSetting* settingsWindow;
// Makes it (owned by `parent`) and keeps it in settingsWindow.
SystemSetting* makeSettingsWindow(QWidget* parent);

// Set by a manual update check, cleared by the next manifest read to the end:
// the update window then shows whatever the result.
extern bool manualUpdateCheck;
