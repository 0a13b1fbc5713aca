#pragma once

#include "core/device/DeviceConfigReports.h"
#include "core/device/StatusLabelModel.h"
#include "core/device/kv_hid_new.h"

#include <QObject>
#include <QString>

#include <functional>

// The dispatcher of the device's system reports (codes 0x1000..0x1FFF): keeps
// the device state, writes the status texts, and tells the rest what it
// learned through signals named as the main window's. Widget work is asked
// for through the request signals; the main window carries it out.
class ReportDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit ReportDispatcher(StatusLabelModel* labels, QObject* parent = nullptr);

    // The selected configuration is shown in "L+R" (shownChannelMode, kept by the channel-mode code).
    static bool showsBothChannels();

    StatusLabelModel* labels() const { return m_labels; }
    DeviceConfigReports* configReports() const { return m_configReports; }

    // Set for the models whose local configurations do not take effect; the
    // status bar then says so in red, whichever configuration is selected.
    bool localConfigInactive() const { return m_localConfigInactive; }

    // Whether the band panel is locked for the device's current format.
    bool bandPanelLocked() const { return m_bandPanelLocked; }
    // The device went: no model of its kind is there any more.
    void forgetModel() { setLocalConfigInactive(false); }
    // Locks or unlocks through the request signals, remembering the state.
    void lockPanel();
    void unlockPanel();

    // The texts of the two settings the sample-rate report shows.
    static QString sampleRateText(quint32 hz);
    // Whether the audio code and rate texts lock the band panel.
    static bool isLockedFormat();

public slots:
    void do_cmd_S(kv_hid_new::CustomHidFrameInfo chfi);

signals:
    // Announcements, as the main window's signals.
    void device_config_upload();
    void moren_device_config_upload();
    void device_select_upload(int index);
    // The family an EQ state report announced; the core has recorded it already.
    void shifouzhichi(DeviceCaps::Family family);
    void mute_biaozhi(int xxx);
    void Is_Language(bool enabled);
    // The device's L/R slot mask (Sa_eq_ui), for its owner, the channel-mode code.
    void lrModeMaskReported(int mask);

    // Requests to the main window and its neighbours.
    void refreshBandWidgets();
    void config_update_ui();
    void config_update_ui2();
    void update_EQ_NUM();
    void lockBandPanel();   // tick the boxes from EQ_L, disable every band widget, locked look
    void unlockBandPanel(); // enable every band widget, editable look
    void formatCheckRequested();
    void refreshVersionInfo();
    void set_PButton_Add_2_Enabled(bool enabled);
    void channelModeComboVisible(bool visible);
    void channelModeComboIndex(int index);
    void channelModeLabelVisible(bool visible);
    void rightChannelButtonVisible(bool visible);
    void rightChannelButtonChecked(bool checked);
    // The window keeps its own copy of the flag; it follows every change.
    void localConfigInactiveChanged(bool inactive);

private:
    void Sa_connect_state(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_echo(const kv_hid_new::CustomHidFrameInfo& chfi);
    bool Sa_device_id(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_device_id_2(const kv_hid_new::CustomHidFrameInfo& chfi);
    void versionReport(const kv_hid_new::CustomHidFrameInfo& chfi, bool software);
    void Sa_MCU_EQ_Enable_State(const kv_hid_new::CustomHidFrameInfo& chfi);
    bool sampling(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_hight_sample_auto_mute(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_standby(const kv_hid_new::CustomHidFrameInfo& chfi);
    void Sa_eq_ui(const kv_hid_new::CustomHidFrameInfo& chfi);

    void announceStored();
    void unsupportedBranch();
    void showEqMax(int value);
    void setLocalConfigInactive(bool inactive);
    void showLocalConfigInactive();
    void showChannelWidgetsForTwoChannels(bool tovraRefresh);
    void refreshForEqState(bool fullRefresh);

    StatusLabelModel* m_labels;
    DeviceConfigReports* m_configReports;
    bool m_bandPanelLocked = false;
    bool m_localConfigInactive = false;
};
