#include "core/model/DeviceState.h"

std::atomic<int> sendEnabled{0};
std::atomic<int> deviceConnected{0};
StatusBarValue status_bar_value;

double softwareVersion = 0.0;
bool deviceConfigSupported = false;
bool gainInTenthDb = false;
bool modelIsLunet = false;
bool modelIsPavis = false;

int deviceStandby = 0;
int deviceAutoMuteState = -1;

int device_config_num = 0;
int currentDeviceConfig = -1;
bool configUploadPending = false;
int deviceConfigUploaded = 0;
int receivedConfigCount = 0;
bool factoryAnnounceAllowed = true;
bool tenthDbRederivePending = false;
int eqUiReportCount = 0;

DeviceConfigRaw deviceConfigRaw;
std::array<quint32, OneChannelConfigBufferWords> oneChannelConfigBuffer{};
std::array<quint32, TwoChannelConfigBufferWords> twoChannelConfigBuffer{};

namespace DeviceState {

QString disconnectedText(int language)
{
    if (language == 0)
        return QStringLiteral("未连接");
    if (language == 1)
        return QStringLiteral("Disconnected");
    return QString();
}

QString connectedText(int language)
{
    return language == 1 ? QStringLiteral("Connected") : QStringLiteral("已连接");
}

QString labelText(const QString& value)
{
    return QStringLiteral("   ") + value + QStringLiteral("   ");
}

bool isConnectedText(const QString& text)
{
    return text == QLatin1String("Connected") || text == QStringLiteral("已连接");
}

void setPlaceholderTexts(int language)
{
    if (language == 0) {
        status_bar_value.device_name = QStringLiteral("机型");
        status_bar_value.sampling_rate = QStringLiteral("采样率");
        status_bar_value.audio_code = QStringLiteral("音频编码");
        status_bar_value.connect_status = QStringLiteral("未连接");
    } else if (language == 1) {
        status_bar_value.device_name = QStringLiteral("Device");
        status_bar_value.sampling_rate = QStringLiteral("Sample");
        status_bar_value.audio_code = QStringLiteral("Audio Code");
        status_bar_value.connect_status = QStringLiteral("Disconnected");
    }
}

void setDisconnectedTexts(int language)
{
    status_bar_value.eq_max_num = 10;
    status_bar_value.hardware_version = QStringLiteral("x.xx");
    status_bar_value.software_version = QStringLiteral("x.xx");
    setPlaceholderTexts(language);
}

void resetAll()
{
    sendEnabled = 0;
    deviceConnected = 0;
    status_bar_value = StatusBarValue();
    softwareVersion = 0.0;
    deviceConfigSupported = false;
    gainInTenthDb = false;
    modelIsLunet = false;
    modelIsPavis = false;
    deviceStandby = 0;
    deviceAutoMuteState = -1;
    device_config_num = 0;
    currentDeviceConfig = -1;
    configUploadPending = false;
    deviceConfigUploaded = 0;
    receivedConfigCount = 0;
    factoryAnnounceAllowed = true;
    tenthDbRederivePending = false;
    eqUiReportCount = 0;
    deviceConfigRaw = DeviceConfigRaw();
    oneChannelConfigBuffer.fill(0);
    twoChannelConfigBuffer.fill(0);
}

} // namespace DeviceState
