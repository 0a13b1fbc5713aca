#include "core/shell/SystemSettings.h"

#include "core/shell/JsonValues.h"
#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

int SystemSettings::Language = 0;
QString SystemSettings::EQ_save_file_path;
bool SystemSettings::Auto_run = false;
bool SystemSettings::Auto_save = false;
bool SystemSettings::CloseBehavior = false;
bool SystemSettings::Filtered_FR_alignment = false;
bool SystemSettings::High_sampling_rate_mute = false;
bool SystemSettings::Target_Mark = false;
bool SystemSettings::Source_Mark = false;
bool SystemSettings::Each_Mark = false;
bool SystemSettings::Combined_Mark = false;
bool SystemSettings::Filtered_Mark = false;
bool SystemSettings::Raw_Mark = false;
QString SystemSettings::KovalinOrvessa_version;
int SystemSettings::Pre_select_tar_index = 0;
int SystemSettings::Pre_select_fre_index = 0;

const QString systemSettingsFilePath = QStringLiteral("./EQ_systemsetting_file.KVconfig");

namespace {

enum class Kind
{
    Int,
    Bool,
    String
};

struct SettingKey
{
    const char* key;
    Kind kind;
    int* intValue;
    bool* boolValue;
    QString* stringValue;
};

// The keys in the order they are read and inserted.
const SettingKey kKeys[] = {
    {"Language", Kind::Int, &SystemSettings::Language, nullptr, nullptr},
    {"EQ_save_file_path", Kind::String, nullptr, nullptr, &SystemSettings::EQ_save_file_path},
    {"Auto_run", Kind::Bool, nullptr, &SystemSettings::Auto_run, nullptr},
    {"Auto_save", Kind::Bool, nullptr, &SystemSettings::Auto_save, nullptr},
    {"CloseBehavior", Kind::Bool, nullptr, &SystemSettings::CloseBehavior, nullptr},
    {"Filtered_FR_alignment", Kind::Bool, nullptr, &SystemSettings::Filtered_FR_alignment, nullptr},
    {"High_sampling_rate_mute", Kind::Bool, nullptr, &SystemSettings::High_sampling_rate_mute, nullptr},
    {"Target_Mark", Kind::Bool, nullptr, &SystemSettings::Target_Mark, nullptr},
    {"Source_Mark", Kind::Bool, nullptr, &SystemSettings::Source_Mark, nullptr},
    {"Each_Mark", Kind::Bool, nullptr, &SystemSettings::Each_Mark, nullptr},
    {"Combined_Mark", Kind::Bool, nullptr, &SystemSettings::Combined_Mark, nullptr},
    {"Filtered_Mark", Kind::Bool, nullptr, &SystemSettings::Filtered_Mark, nullptr},
    {"Raw_Mark", Kind::Bool, nullptr, &SystemSettings::Raw_Mark, nullptr},
    {"KovalinOrvessa_version", Kind::String, nullptr, nullptr, &SystemSettings::KovalinOrvessa_version},
    {"Pre_select_tar_index", Kind::Int, &SystemSettings::Pre_select_tar_index, nullptr, nullptr},
    {"Pre_select_fre_index", Kind::Int, &SystemSettings::Pre_select_fre_index, nullptr, nullptr},
};

} // namespace

bool readSystemSettings(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "配置错误";
        return false;
    }
    const QJsonObject object = doc.object(); // anything but an object reads as empty
    for (const SettingKey& k : kKeys) {
        const QJsonValue value = object.value(QLatin1String(k.key));
        switch (k.kind) {
        case Kind::Int:
            *k.intValue = jsonToInt(value);
            break;
        case Kind::Bool:
            *k.boolValue = value.toBool(false);
            break;
        case Kind::String:
            *k.stringValue = value.toString();
            break;
        }
    }
    return doc.isObject();
}

QByteArray buildSystemSettingsJson()
{
    QJsonObject object;
    for (const SettingKey& k : kKeys) {
        switch (k.kind) {
        case Kind::Int:
            object.insert(QLatin1String(k.key), *k.intValue);
            break;
        case Kind::Bool:
            object.insert(QLatin1String(k.key), *k.boolValue);
            break;
        case Kind::String:
            object.insert(QLatin1String(k.key), *k.stringValue);
            break;
        }
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void loadOrCreateSystemSettings()
{
    if (QFile::exists(systemSettingsFilePath)) {
        qDebug() << "已经创建 配置文件 ";
        QByteArray bytes;
        if (!SafeFile::readAll(systemSettingsFilePath, &bytes))
            return;
        if (!readSystemSettings(bytes))
            SafeFile::keepBrokenFile(systemSettingsFilePath);
        return;
    }
    qDebug() << "新创建  配置文件";
    SystemSettings::Language = 1;
    SystemSettings::EQ_save_file_path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    qDebug() << "DesktopLocation=" << SystemSettings::EQ_save_file_path;
    SystemSettings::Auto_run = true;
    SystemSettings::Auto_save = true;
    SystemSettings::CloseBehavior = false;
    SystemSettings::High_sampling_rate_mute = false;
    SystemSettings::Target_Mark = false;
    SystemSettings::Source_Mark = false;
    SystemSettings::Each_Mark = false;
    SystemSettings::Combined_Mark = false;
    SystemSettings::Filtered_Mark = false;
    SystemSettings::Raw_Mark = false;
    SystemSettings::KovalinOrvessa_version = QStringLiteral(KO_APP_VERSION);
    SystemSettings::Pre_select_tar_index = -1;
    SystemSettings::Pre_select_fre_index = -1;
    SafeFile::writeAll(systemSettingsFilePath, buildSystemSettingsJson());
}

bool saveSystemSettings()
{
    if (!SafeFile::writeAll(systemSettingsFilePath, buildSystemSettingsJson())) {
        qDebug() << "无法打开配置文件进行更新";
        return false;
    }
    return true;
}
