/*
 * Rewrites the status-bar labels for the current language from the shared status_bar_value and
 * DeviceCaps. retranslate picks between a connected branch and a no-device branch.
 * applyDeviceEqState chooses one of three device-EQ cases and asks the dispatcher, through its
 * request signals, to show or hide the channel widgets. Texts are chosen from English/Chinese
 * pairs by the language number.
 */
#include "core/device/StatusLanguage.h"

#include "core/device/ReportDispatcher.h"
#include "core/device/StatusLabelModel.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"

#include <QDebug>

namespace {

struct Text
{
    const char* english;
    const char* chinese;
};

// Only language 1 picks English; 0 and every other value pick Chinese.
QString pick(const Text& text, int language)
{
    return QString::fromUtf8(language == 1 ? text.english : text.chinese);
}

const Text kEqMaxPrefix = {"   EQ Max NUM:", "   EQ最大支持段数:"};
const Text kDeviceEqOff = {"   DeviceEQ:OFF   ", "   设备EQ:关   "};
// The two-channel states with the EQ off carry a fourth leading blank in English.
const Text kDeviceEqOffTwoChannels = {"    DeviceEQ:OFF   ", "   设备EQ:关   "};
const Text kDeviceEqOn = {"   DeviceEQ:ON   ", "   设备EQ:开   "};
const Text kLocalConfigNotice = {"Local config is inactive. Right-click to import to User Config",
                                 "   本地配置不生效，如需应用可右键导入至用户配置   "};

// For example, in English with eq_max_num 10 this gives "   EQ Max NUM:10   ".
QString eqMaxText(int language)
{
    return pick(kEqMaxPrefix, language) + QString::number(status_bar_value.eq_max_num) +
           QStringLiteral("   ");
}

// Selector shown; in "L+R" the right switch is cleared and hidden, else shown
// as it stands; the band widgets are refreshed either way; caption shown.
void showChannelWidgets(ReportDispatcher* d)
{
    emit d->channelModeComboVisible(true);
    if (ReportDispatcher::showsBothChannels()) {
        // The right switch is unchecked before config_update_ui is emitted, so the refresh is
        // requested with it already cleared.
        emit d->rightChannelButtonChecked(false);
        emit d->config_update_ui();
        emit d->rightChannelButtonVisible(false);
    } else {
        emit d->rightChannelButtonVisible(true);
        emit d->config_update_ui();
    }
    emit d->channelModeLabelVisible(true);
}

void applyDeviceEqState(ReportDispatcher* d, int language)
{
    StatusLabelModel* labels = d->labels();
    const DeviceCaps caps = DeviceCaps::current();
    // There are three cases. Two channels sets the ON or OFF text and shows the channel widgets.
    // One channel with the EQ off hides the selector, switch and caption. One channel with the EQ
    // on hides only the switch and caption.
    if (caps.twoChannels()) {
        if (caps.eqOn()) {
            qDebug() << "status_bar_value.device_eq_status == 129";
            labels->setText(StatusLabelModel::DeviceEqLabel, pick(kDeviceEqOn, language));
        } else {
            labels->setText(StatusLabelModel::DeviceEqLabel, pick(kDeviceEqOffTwoChannels, language));
        }
        showChannelWidgets(d);
    } else if (!caps.eqOn()) {
        labels->setText(StatusLabelModel::DeviceEqLabel, pick(kDeviceEqOff, language));
        emit d->channelModeComboVisible(false);
        emit d->rightChannelButtonVisible(false);
        emit d->channelModeLabelVisible(false);
    } else {
        // The selector itself is left as it stands.
        labels->setText(StatusLabelModel::DeviceEqLabel, pick(kDeviceEqOn, language));
        emit d->rightChannelButtonVisible(false);
        emit d->channelModeLabelVisible(false);
    }
}

} // namespace

namespace StatusLanguage {

QString localConfigNotice(int language)
{
    // This maps any non-zero language to 1, so language 5 shows English here, while pick alone
    // would give Chinese.
    return pick(kLocalConfigNotice, language == 0 ? 0 : 1);
}

void retranslate(ReportDispatcher* d, bool localConfigInactive)
{
    StatusLabelModel* labels = d->labels();
    const int language = SystemSettings::Language;
    // Languages other than 0 and 1 skip every rewrite and only re-push the texts already stored.
    const bool known = language == 0 || language == 1;

    // Connection is judged from the stored connection text itself, not from a handle.
    if (DeviceState::isConnectedText(status_bar_value.connect_status)) {
        if (known) {
            DeviceState::setConnectStatus(DeviceState::connectedText(language));
            applyDeviceEqState(d, language);
            labels->setText(StatusLabelModel::EqMaxLabel, eqMaxText(language));
        }
        // The rate, audio code and model stay as the device reported them.
        labels->setPadded(StatusLabelModel::ConnectionLabel, status_bar_value.connect_status);
    } else {
        if (known) {
            DeviceState::setPlaceholderTexts(language);
            labels->setText(StatusLabelModel::EqMaxLabel, eqMaxText(language));
        }
        // With no device these labels show whatever setPlaceholderTexts left, or the old texts for
        // an unknown language.
        labels->setPadded(StatusLabelModel::AudioCodeLabel, status_bar_value.audio_code);
        labels->setPadded(StatusLabelModel::SampleRateLabel, status_bar_value.sampling_rate);
        labels->setPadded(StatusLabelModel::ModelLabel, status_bar_value.device_name);
        labels->setPadded(StatusLabelModel::ConnectionLabel, status_bar_value.connect_status);
    }

    // This runs last, so the notice replaces the EQ-maximum text set in either branch.
    if (localConfigInactive)
        labels->setText(StatusLabelModel::EqMaxLabel, localConfigNotice(language));
}

} // namespace StatusLanguage
