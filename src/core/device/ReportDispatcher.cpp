/*
 * Decodes the device's report frames into device state, status label texts and UI signals.
 * do_cmd_S splits each command into a family and a low byte. System and info reports go to this
 * class's handlers, and configuration reports go to its DeviceConfigReports, whose upload signals
 * are forwarded. The panel lock flag and the local-config-inactive flag live here and are read by
 * the sample-rate and ID handlers. The firmware version stored by the software-version report is
 * what the ID handler compares against thresholds.
 */
#include "core/device/ReportDispatcher.h"

#include "core/device/DeviceCommand.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceIdTable.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLinks.h"
#include "core/model/PresetLock.h"
#include "core/shell/SystemSettings.h"

#include <QDebug>

namespace {

// The family is bits 8..11 and the handler is chosen by the low byte. For example, 0x1107 is
// family 0x100, low 0x07 (sample rate), and 0x1203 is family 0x200, low 0x03 (device ID).
constexpr quint32 FamilyMask = 0x0F00;
constexpr quint32 SystemClass = 0x100;
constexpr quint32 InfoClass = 0x200;
// A rate above 192000 locks the panel, and a rate above 768000 is taken as DSD. So 352800 locks
// but stays PCM, while 2822400 is DSD.
constexpr quint32 HighestPcmRate = 192000;
constexpr quint32 HighestNonDsdRate = 768000;
constexpr int FormatCheckIntervalMs = 3000;

const char* const kLocalInactiveZh = "   本地配置不生效，如需应用可右键导入至用户配置   ";
const char* const kLocalInactiveEn = "Local config is inactive. Right-click to import to User Config";
const char* const kRedStyle = "color:red;";

struct RateText
{
    quint32 hz;
    const char* text;
};

// Only an exact match in Hz gets a label; any other rate gives an empty text.
const RateText kRates[] = {
    {44100, "44.1kHz"},     {48000, "48kHz"},       {88200, "88.2kHz"},   {96000, "96kHz"},
    {176400, "176.4kHz"},   {192000, "192kHz"},     {352800, "352.8kHz"}, {384000, "384kHz"},
    {705600, "705.6kHz"},   {768000, "768kHz"},     {2822400, "2.82MHz"}, {5644800, "5.64MHz"},
    {11289600, "11.28MHz"}, {22579200, "22.57MHz"},
};

bool isZh()
{
    return SystemSettings::Language == 0;
}

QString deviceEqText(bool on)
{
    if (isZh())
        return on ? QStringLiteral("   设备EQ:开   ") : QStringLiteral("   设备EQ:关   ");
    return on ? QStringLiteral("   DeviceEQ:ON   ") : QStringLiteral("   DeviceEQ:OFF   ");
}

// Sends without checking readiness or the result, like the sender in DeviceConversation.
void send(quint32 cmd, quint32 data)
{
    kv_hid_new sender;
    sender.sendFrame(DeviceCommand::frame(cmd, data));
}

} // namespace

// The configuration handler's three upload signals are forwarded, so listeners connect only to the
// dispatcher.
ReportDispatcher::ReportDispatcher(StatusLabelModel* labels, QObject* parent)
    : QObject(parent), m_labels(labels), m_configReports(new DeviceConfigReports(this))
{
    connect(m_configReports, &DeviceConfigReports::device_config_upload, this,
            &ReportDispatcher::device_config_upload);
    connect(m_configReports, &DeviceConfigReports::moren_device_config_upload, this,
            &ReportDispatcher::moren_device_config_upload);
    connect(m_configReports, &DeviceConfigReports::device_select_upload, this,
            &ReportDispatcher::device_select_upload);
}

// For example, 88200 gives "88.2kHz", while 100000 is not in the table and gives an empty string.
QString ReportDispatcher::sampleRateText(quint32 hz)
{
    for (const RateText& rate : kRates) {
        if (rate.hz == hz)
            return QString::fromLatin1(rate.text);
    }
    return QString();
}

// The open list includes both placeholder texts, so before any rate report only a DSD code locks.
// For example, "PCM" at "384kHz" is locked, while "PCM" at "Sample" is not.
bool ReportDispatcher::isLockedFormat()
{
    static const QStringList open = {QStringLiteral("44.1kHz"),  QStringLiteral("48kHz"),
                                     QStringLiteral("88.2kHz"),  QStringLiteral("96kHz"),
                                     QStringLiteral("176.4kHz"), QStringLiteral("192kHz"),
                                     QStringLiteral("Sample"),   QStringLiteral("采样率")};
    return status_bar_value.audio_code == QLatin1String("DSD") ||
           !open.contains(status_bar_value.sampling_rate);
}

// The flag and the signal change together; bandPanelLocked reads this flag when a disconnect
// decides whether to unlock.
void ReportDispatcher::lockPanel()
{
    m_bandPanelLocked = true;
    emit lockBandPanel();
}

void ReportDispatcher::unlockPanel()
{
    m_bandPanelLocked = false;
    emit unlockBandPanel();
}

// Frames outside both families, and unknown low bytes, still end in refreshVersionInfo. Only a
// handler that declines its frame returns before it.
void ReportDispatcher::do_cmd_S(kv_hid_new::CustomHidFrameInfo chfi)
{
    qDebug() << "do_cmd_Sdo_cmd_S:" << Qt::hex << chfi.cmd;
    const quint32 low = chfi.cmd & 0xFF;
    const quint32 family = chfi.cmd & FamilyMask;
    DeviceConfigReports* reports = m_configReports;

    if (family == SystemClass) {
        switch (low) {
        case 0x01:
            Sa_connect_state(chfi);
            break;
        case 0x04:
            Sa_echo(chfi);
            break;
        case 0x05:
            reports->Sa_peqconfig_data(chfi);
            break;
        case 0x06:
            reports->Sa_peqconfig_upload(chfi);
            break;
        case 0x07:
        // Both codes go to the same rate handler, which may decline a frame and so skip the final
        // refresh.
        case 0x25:
            if (!sampling(chfi))
                return;
            break;
        case 0x0E:
            reports->Sa_switch_MCU_config(chfi);
            break;
        case 0x12:
            Sa_eq_ui(chfi);
            break;
        case 0x13:
            reports->Sa_default_peqconfig_upload(chfi);
            break;
        case 0x14:
            Sa_standby(chfi);
            break;
        case 0x16:
            Sa_hight_sample_auto_mute(chfi);
            break;
        default:
            break;
        }
    } else if (family == InfoClass) {
        switch (low) {
        case 0x01:
            versionReport(chfi, false);
            break;
        case 0x02:
            versionReport(chfi, true);
            break;
        case 0x03:
            // Declines when the name is already the one set by the 0x207 report, so that model
            // keeps its identity.
            if (!Sa_device_id(chfi))
                return;
            break;
        case 0x04:
        case 0x08:
            Sa_MCU_EQ_Enable_State(chfi);
            break;
        case 0x06:
        case 0x0A:
            reports->Sa_MCU_EQ_Current_Config(chfi);
            break;
        case 0x07:
            Sa_device_id_2(chfi);
            break;
        default:
            break;
        }
    }
    emit refreshVersionInfo();
}

// Any bit other than bit 2 means ready. For example, data 1 or 5 is ready, while 0 or 4 sends the
// query again.
void ReportDispatcher::Sa_connect_state(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    qDebug() << "status:" << chfi.data;
    if ((chfi.data & ~quint32(4)) != 0) {
        DeviceState::setLinkReady();
        emit refreshBandWidgets();
        if (status_bar_value.device_name == DeviceIdTable::tovraName())
            emit config_update_ui();
        return;
    }
    // Not ready yet: ask again, once per such report.
    send(DeviceCommand::Sa_connect_state, 1);
}

void ReportDispatcher::Sa_echo(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    send(DeviceCommand::Sa_echo, chfi.data);
}

// Announces only once the uploads are complete. Before that, it leaves a flag so the announcement
// happens after the upload.
void ReportDispatcher::announceStored()
{
    // An identification that comes before the uploads lists them once they are complete.
    if (deviceConfigUploaded != 1) {
        DeviceState::setConfigAnnounceAwaitsUpload(true);
        return;
    }
    emit device_config_upload();
    DeviceState::setConfigUploadPending(false);
}

// Configurations are marked unsupported. A pending announcement is still delivered, as both the
// stored and the factory signal, and then cleared.
void ReportDispatcher::unsupportedBranch()
{
    DeviceState::setDeviceConfigSupported(false);
    if (configUploadPending) {
        emit device_config_upload();
        emit moren_device_config_upload();
        DeviceState::setConfigUploadPending(false);
    }
}

// Each report first resets the model flags, the connected text and the inactive flag, and then
// sets the name and support from the table row. An unknown ID keeps the previous support unless
// the current caps show a two-channel or tenth-dB family.
bool ReportDispatcher::Sa_device_id(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    if (status_bar_value.device_name == DeviceIdTable::noltrixName())
        return false;
    emit set_PButton_Add_2_Enabled(true);
    qDebug() << "ID" << Qt::hex << chfi.data;
    DeviceState::setModelIsLunet(false);
    DeviceState::setModelIsPavis(false);
    DeviceState::setConnectStatus(DeviceState::connectedText(SystemSettings::Language));
    m_labels->setPadded(StatusLabelModel::ConnectionLabel, status_bar_value.connect_status);
    setLocalConfigInactive(false);

    const DeviceIdTable::Row* row = DeviceIdTable::find(chfi.data);
    if (!row) {
        // An unknown model still talks to us and takes our edits: keep it
        // shown as connected, with its model named unknown. A two-channel one
        // is taken as a known model of that family, whose stored
        // configurations wait for this report.
        DeviceState::setDeviceName(DeviceIdTable::unknownModelName());
        const DeviceCaps caps = DeviceCaps::current();
        if (caps.gainInTenthDb() || caps.twoChannels()) {
            qDebug() << "unknown two-channel model: handled as a known one";
            DeviceState::setDeviceConfigSupported(true);
            if (configUploadPending)
                announceStored();
        }
    } else {
        DeviceState::setDeviceName(QString::fromUtf8(row->name));
        if (row->localConfigsInactive)
            setLocalConfigInactive(true);
        using S = DeviceIdTable::Support;
        // Rows that always announce do so at once. Other rows announce only while an announcement
        // is pending or the uploads are incomplete, and tenth-dB rows set the gain flag and their
        // model flag before announcing.
        auto supported = [&] {
            DeviceState::setDeviceConfigSupported(true);
            if (row->announce == DeviceIdTable::Announce::Always) {
                announceStored();
            } else if (configUploadPending || deviceConfigUploaded != 1) {
                if (row->uploadsInTenthDb) {
                    DeviceState::setGainInTenthDb(true);
                    if (QLatin1String(row->name) == QLatin1String("Lunet"))
                        DeviceState::setModelIsLunet(true);
                    else
                        DeviceState::setModelIsPavis(true);
                }
                announceStored();
            }
        };
        switch (row->support) {
        case S::Always:
            supported();
            break;
        case S::Never:
            DeviceState::setDeviceConfigSupported(false);
            break;
        case S::NeverAnnounces:
            unsupportedBranch();
            break;
        // With a threshold of 1.2, a firmware version of 1.20 is supported and 1.19 is not.
        // Version 0.0 leaves the support flag as it was.
        case S::AtLeast:
            // A firmware version not reported yet decides nothing.
            if (softwareVersion == 0.0)
                break;
            if (softwareVersion >= row->threshold)
                supported();
            else
                unsupportedBranch();
            break;
        // Support is cleared first, and only a version strictly above the threshold sets it again.
        // So with a threshold of 1.2, version 1.20 goes to the unsupported branch.
        case S::Above:
            DeviceState::setDeviceConfigSupported(false);
            if (softwareVersion > row->threshold)
                supported();
            else
                unsupportedBranch();
            break;
        }
    }
    m_labels->setPadded(StatusLabelModel::ModelLabel, status_bar_value.device_name);
    // This runs after the model label so that, for rows marked inactive, the red EQ-maximum text
    // replaces the usual one.
    if (m_localConfigInactive)
        showLocalConfigInactive();
    return true;
}

// Fixes the model name and support regardless of the data. Because Sa_device_id now declines its
// reports, this model's name is not overwritten afterwards.
void ReportDispatcher::Sa_device_id_2(const kv_hid_new::CustomHidFrameInfo&)
{
    DeviceState::setDeviceName(DeviceIdTable::noltrixName());
    DeviceState::setDeviceConfigSupported(true);
    emit set_PButton_Add_2_Enabled(false);
    if (configUploadPending)
        announceStored();
    DeviceState::setConnectStatus(DeviceState::connectedText(SystemSettings::Language));
    m_labels->setPadded(StatusLabelModel::ConnectionLabel, status_bar_value.connect_status);
    m_labels->setPadded(StatusLabelModel::ModelLabel, status_bar_value.device_name);
}

bool ReportDispatcher::showsBothChannels()
{
    return shownChannelMode == 0;
}

void ReportDispatcher::setLocalConfigInactive(bool inactive)
{
    m_localConfigInactive = inactive;
    emit localConfigInactiveChanged(inactive);
}

void ReportDispatcher::showLocalConfigInactive()
{
    m_labels->setStyleSheet(StatusLabelModel::EqMaxLabel, QString::fromLatin1(kRedStyle));
    m_labels->setText(StatusLabelModel::EqMaxLabel,
                      isZh() ? QString::fromUtf8(kLocalInactiveZh) : QString::fromLatin1(kLocalInactiveEn));
}

// Reads the hex digits of data as a decimal count of hundredths. For example, 0x123 gives "123"
// and so 1.23. A value such as 0x1A3 has a hex letter, shows "0.00" and leaves softwareVersion
// unchanged.
void ReportDispatcher::versionReport(const kv_hid_new::CustomHidFrameInfo& chfi, bool software)
{
    if (!software)
        qDebug() << "Sa_hardware_version:" << chfi.data;
    // The hexadecimal digits read as a decimal number of hundredths.
    const QString hex = QString::number(chfi.data, 16);
    bool digitsOnly = true;
    for (const QChar c : hex)
        digitsOnly = digitsOnly && c.isDigit();
    if (!digitsOnly) {
        DeviceState::setVersionText(software, QStringLiteral("0.00"));
        return;
    }
    const double version = hex.toLongLong() / 100.0;
    DeviceState::setVersionText(software, QString::number(version, 'f', 2));
    // Only the software version is stored, and Sa_device_id compares it against the row
    // thresholds.
    if (software) {
        DeviceState::setSoftwareVersion(version);
        qDebug() << "software:" << softwareVersion;
    }
}

void ReportDispatcher::refreshForEqState(bool fullRefresh)
{
    if (fullRefresh)
        emit config_update_ui();
    else
        emit config_update_ui2();
}

// In both-channels mode, the right-channel button is unchecked before the refresh and hidden after
// it. In single-channel mode, it is shown before the refresh.
void ReportDispatcher::showChannelWidgetsForTwoChannels(bool tovraRefresh)
{
    emit channelModeComboVisible(true);
    const bool both = showsBothChannels();
    if (both) {
        emit rightChannelButtonChecked(false);
        refreshForEqState(tovraRefresh);
        emit rightChannelButtonVisible(false);
    } else {
        emit rightChannelButtonVisible(true);
        refreshForEqState(tovraRefresh);
    }
    emit channelModeLabelVisible(true);
}

void ReportDispatcher::Sa_MCU_EQ_Enable_State(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    // The data is read as a signed state. Tenth-dB states set the gain flag, and a re-derivation
    // armed by the first EQ UI report runs once here, followed by a refresh.
    const int state = int(qint32(chfi.data));
    DeviceState::setDeviceEqStatus(state);
    if (DeviceCaps::eqStateGivesTenthDb(state)) {
        DeviceState::setGainInTenthDb(true);
        if (tenthDbRederivePending) {
            DeviceConfigReports::rederiveTenthDb();
            emit config_update_ui();
            DeviceState::setTenthDbRederivePending(false);
        }
    } else {
        DeviceState::setGainInTenthDb(false);
    }

    const bool on = DeviceCaps::eqStateIsOn(state);
    m_labels->setText(StatusLabelModel::DeviceEqLabel, deviceEqText(on));
    const DeviceCaps::Family family = DeviceCaps::familyOfEqState(state);
    if (family == DeviceCaps::Family::TwoChannel) {
        // A full refresh is chosen only when the EQ is on and the model has the name from
        // tovraName; every other case gets the lighter refresh.
        showChannelWidgetsForTwoChannels(on && status_bar_value.device_name == DeviceIdTable::tovraName());
    } else {
        emit channelModeComboVisible(false);
        emit rightChannelButtonVisible(false);
        emit channelModeLabelVisible(false);
    }
    // The core keeps the family; the announcement is for whoever listens.
    setDeviceFamily(family);
    emit shifouzhichi(family);
}

// Clears any red style, so a warning left by the sample-rate handler goes away.
void ReportDispatcher::showEqMax(int value)
{
    DeviceState::setEqMaxNum(value);
    m_labels->setStyleSheet(StatusLabelModel::EqMaxLabel, QString());
    m_labels->setText(StatusLabelModel::EqMaxLabel,
                      (isZh() ? QStringLiteral("   EQ最大支持段数:") : QStringLiteral("   EQ Max NUM:")) +
                          QString::number(value) + QStringLiteral("   "));
}

// Declines only that model's report on the sampling code. During standby, the rate is accepted but
// changes nothing.
bool ReportDispatcher::sampling(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    if (chfi.cmd == DeviceCommand::sampling && status_bar_value.device_name == DeviceIdTable::noltrixName())
        return false;
    const quint32 rate = chfi.data;
    if (deviceStandby == 1) {
        qDebug() << "sampling:tem_biaozhitem_biaozhi" << rate;
        return true;
    }
    qDebug() << "kv_hid_new::sampling:" << rate;
    const QString text = sampleRateText(rate);
    DeviceState::setSamplingRate(text.isEmpty() ? QStringLiteral("Sample") : text);

    // Up to 192 kHz with the preset locked, only the EQ maximum is reset and the panel stays as it
    // is. Up to 192 kHz otherwise, the panel is unlocked and EQ is enabled. Above 192 kHz, the EQ
    // maximum becomes 0, a red warning is shown unless the inactive text holds the label, and the
    // panel is locked and the check started.
    if (rate <= HighestPcmRate && isPresetLocked()) {
        showEqMax(10);
    } else if (rate <= HighestPcmRate) {
        showEqMax(10);
        unlockPanel();
        emit refreshBandWidgets();
        emit Is_Language(true);
        if (m_localConfigInactive)
            showLocalConfigInactive();
    } else {
        DeviceState::setEqMaxNum(0);
        if (!m_localConfigInactive) {
            m_labels->setStyleSheet(StatusLabelModel::EqMaxLabel, QString::fromLatin1(kRedStyle));
            m_labels->setText(StatusLabelModel::EqMaxLabel,
                              isZh()
                                  ? QStringLiteral("当前采样率不支持PEQ")
                                  : QStringLiteral("   PEQ does not support the current sampling rate   "));
        }
        lockPanel();
        emit formatCheckRequested();
        emit refreshBandWidgets();
        emit Is_Language(false);
    }

    // Judged by its number: above the highest PCM rate it is DSD. A rate
    // outside the table below that keeps the unknown-code placeholder.
    if (rate > HighestNonDsdRate) {
        DeviceState::setEqMaxNum(0);
        DeviceState::setAudioCode(QStringLiteral("DSD"));
        emit Is_Language(false);
    } else if (text.isEmpty()) {
        DeviceState::setAudioCode(QStringLiteral("AudioCode"));
    } else {
        DeviceState::setAudioCode(QStringLiteral("PCM"));
    }
    m_labels->setPadded(StatusLabelModel::AudioCodeLabel, status_bar_value.audio_code);
    m_labels->setPadded(StatusLabelModel::SampleRateLabel, status_bar_value.sampling_rate);
    emit update_EQ_NUM();
    return true;
}

// Only 0 and 1 pass through; any other value, such as 2, is announced as -1, although the raw
// value is stored.
void ReportDispatcher::Sa_hight_sample_auto_mute(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    const int value = int(qint32(chfi.data));
    qDebug() << "Sa_hight_sample_auto_mute" << value;
    DeviceState::setDeviceAutoMuteState(value);
    emit mute_biaozhi(value == 0 || value == 1 ? value : -1);
}

// The stored value is read by the sample-rate handler, which ignores rates while it is 1.
void ReportDispatcher::Sa_standby(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    qDebug() << "Sa_standby:Sa_standby:" << qint32(chfi.data);
    DeviceState::setDeviceStandby(int(qint32(chfi.data)));
}

// Every report passes on the mask, but only the report whose count returns 1 arms the
// re-derivation and moves the selector. For example, with selectedConfigIndex =
// DeviceSelectionBase + 3, the bit is 3, and a mask of 0b1000 selects index 1 and shows the
// right-channel button.
void ReportDispatcher::Sa_eq_ui(const kv_hid_new::CustomHidFrameInfo& chfi)
{
    const int reports = DeviceState::countEqUiReport();
    // The channel-mode code keeps the mask; it takes it before the selector moves.
    emit lrModeMaskReported(int(chfi.data));
    if (reports != 1)
        return;
    DeviceState::setTenthDbRederivePending(true);
    // The selector shows the selected configuration's mode: a local one keeps
    // its own; the device's configuration shows its bit once it is selected.
    if (!isDeviceSelection(selectedConfigIndex)) {
        qDebug() << "Sa_eq_ui: a local configuration is shown; the selector stays";
        return;
    }
    // The mask's owner has put any change the user made meanwhile on top.
    const int bit = (selectedConfigIndex - DeviceSelectionBase) & 31;
    if (((quint32(lrModeMask) >> bit) & 1u) == 0) {
        channelModeMarker = QStringLiteral("glsuji");
        emit channelModeComboIndex(0);
        emit rightChannelButtonVisible(false);
    } else {
        if (modelIsLunet || modelIsPavis)
            channelModeMarker = QStringLiteral("assas");
        emit channelModeComboIndex(1);
        emit rightChannelButtonVisible(true);
    }
}
