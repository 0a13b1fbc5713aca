/*
 * Keeps the process's settings in one file-scope record, with the SystemSettings references
 * aliasing its fields and the setters writing them. The kKeys table ties each JSON key to a field
 * and its kind, and both readSystemSettings and buildSystemSettingsJson walk it, so reading and
 * writing cover the same keys. loadOrCreateSystemSettings reads the file through SafeFile and
 * parses it. A file that is missing, kept aside or renamed after failing to parse leads to the
 * first-start values, which are then written. saveSystemSettings writes the whole record back.
 */
#include "core/shell/SystemSettings.h"

#include "core/shell/JsonValues.h"
#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// The one copy of the values; SystemSettings hands out read-only views of it.
struct Record
{
    int Language = 0;
    QString EQ_save_file_path;
    bool Auto_run = false;
    bool Auto_save = false;
    bool CloseBehavior = false;
    bool Filtered_FR_alignment = false;
    bool High_sampling_rate_mute = false;
    bool Target_Mark = false;
    bool Source_Mark = false;
    bool Each_Mark = false;
    bool Combined_Mark = false;
    bool Filtered_Mark = false;
    bool Raw_Mark = false;
    QString KovalinOrvessa_version;
    int Pre_select_tar_index = 0;
    int Pre_select_fre_index = 0;
};
// Each SystemSettings reference below binds to a field of this object, so a setter's write is seen
// at once through the matching reference.
Record record;

} // namespace

const int& SystemSettings::Language = record.Language;
const QString& SystemSettings::EQ_save_file_path = record.EQ_save_file_path;
const bool& SystemSettings::Auto_run = record.Auto_run;
const bool& SystemSettings::Auto_save = record.Auto_save;
const bool& SystemSettings::CloseBehavior = record.CloseBehavior;
const bool& SystemSettings::Filtered_FR_alignment = record.Filtered_FR_alignment;
const bool& SystemSettings::High_sampling_rate_mute = record.High_sampling_rate_mute;
const bool& SystemSettings::Target_Mark = record.Target_Mark;
const bool& SystemSettings::Source_Mark = record.Source_Mark;
const bool& SystemSettings::Each_Mark = record.Each_Mark;
const bool& SystemSettings::Combined_Mark = record.Combined_Mark;
const bool& SystemSettings::Filtered_Mark = record.Filtered_Mark;
const bool& SystemSettings::Raw_Mark = record.Raw_Mark;
const QString& SystemSettings::KovalinOrvessa_version = record.KovalinOrvessa_version;
const int& SystemSettings::Pre_select_tar_index = record.Pre_select_tar_index;
const int& SystemSettings::Pre_select_fre_index = record.Pre_select_fre_index;

// Setters change memory only; the file changes when saveSystemSettings or
// loadOrCreateSystemSettings writes the record.
void SystemSettings::setLanguage(int value)
{
    record.Language = value;
}

void SystemSettings::setEQ_save_file_path(const QString& value)
{
    record.EQ_save_file_path = value;
}

void SystemSettings::setAuto_run(bool value)
{
    record.Auto_run = value;
}

void SystemSettings::setAuto_save(bool value)
{
    record.Auto_save = value;
}

void SystemSettings::setCloseBehavior(bool value)
{
    record.CloseBehavior = value;
}

void SystemSettings::setFiltered_FR_alignment(bool value)
{
    record.Filtered_FR_alignment = value;
}

void SystemSettings::setHigh_sampling_rate_mute(bool value)
{
    record.High_sampling_rate_mute = value;
}

void SystemSettings::setTarget_Mark(bool value)
{
    record.Target_Mark = value;
}

void SystemSettings::setSource_Mark(bool value)
{
    record.Source_Mark = value;
}

void SystemSettings::setEach_Mark(bool value)
{
    record.Each_Mark = value;
}

void SystemSettings::setCombined_Mark(bool value)
{
    record.Combined_Mark = value;
}

void SystemSettings::setFiltered_Mark(bool value)
{
    record.Filtered_Mark = value;
}

void SystemSettings::setRaw_Mark(bool value)
{
    record.Raw_Mark = value;
}

void SystemSettings::setKovalinOrvessa_version(const QString& value)
{
    record.KovalinOrvessa_version = value;
}

void SystemSettings::setPre_select_tar_index(int value)
{
    record.Pre_select_tar_index = value;
}

void SystemSettings::setPre_select_fre_index(int value)
{
    record.Pre_select_fre_index = value;
}

// A namespace-scope const would be local to this file; it has external linkage here because the
// header's extern declaration is seen first.
const QString systemSettingsFilePath = QStringLiteral("./EQ_systemsetting_file.KVconfig");

namespace {

enum class Kind
{
    Int,
    Bool,
    String
};

// In every kKeys entry exactly the pointer matching kind is set and the other two are null.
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
    {"Language", Kind::Int, &record.Language, nullptr, nullptr},
    {"EQ_save_file_path", Kind::String, nullptr, nullptr, &record.EQ_save_file_path},
    {"Auto_run", Kind::Bool, nullptr, &record.Auto_run, nullptr},
    {"Auto_save", Kind::Bool, nullptr, &record.Auto_save, nullptr},
    {"CloseBehavior", Kind::Bool, nullptr, &record.CloseBehavior, nullptr},
    {"Filtered_FR_alignment", Kind::Bool, nullptr, &record.Filtered_FR_alignment, nullptr},
    {"High_sampling_rate_mute", Kind::Bool, nullptr, &record.High_sampling_rate_mute, nullptr},
    {"Target_Mark", Kind::Bool, nullptr, &record.Target_Mark, nullptr},
    {"Source_Mark", Kind::Bool, nullptr, &record.Source_Mark, nullptr},
    {"Each_Mark", Kind::Bool, nullptr, &record.Each_Mark, nullptr},
    {"Combined_Mark", Kind::Bool, nullptr, &record.Combined_Mark, nullptr},
    {"Filtered_Mark", Kind::Bool, nullptr, &record.Filtered_Mark, nullptr},
    {"Raw_Mark", Kind::Bool, nullptr, &record.Raw_Mark, nullptr},
    {"KovalinOrvessa_version", Kind::String, nullptr, nullptr, &record.KovalinOrvessa_version},
    {"Pre_select_tar_index", Kind::Int, &record.Pre_select_tar_index, nullptr, nullptr},
    {"Pre_select_fre_index", Kind::Int, &record.Pre_select_fre_index, nullptr, nullptr},
};

} // namespace

bool readSystemSettings(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A syntax error returns before any field is touched.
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
    // Fields are filled before this check: "[1,2]" parses, object() is empty, every field becomes
    // 0, false or empty, and the result is false.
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
    QByteArray bytes;
    const SafeFile::Found found = SafeFile::readOrKeepAside(systemSettingsFilePath, &bytes);
    // When the bytes were read but do not form an object, keepBrokenFile renames the file. If that
    // rename fails, the function returns here without defaults or a write, so the unreadable file
    // is not overwritten; the record keeps what readSystemSettings left. If the rename works,
    // control falls through to the first-start values.
    if (found != SafeFile::Found::Missing)
        qDebug() << "已经创建 配置文件 ";
    // A file that does not parse is kept aside like any other odd one.
    if (found == SafeFile::Found::Read &&
        (readSystemSettings(bytes) || SafeFile::keepBrokenFile(systemSettingsFilePath).isEmpty()))
        return;
    // Nothing read (none there, or kept aside): the values of a first start.
    qDebug() << "新创建  配置文件";
    record.Language = 1;
    record.EQ_save_file_path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    qDebug() << "DesktopLocation=" << record.EQ_save_file_path;
    record.Auto_run = true;
    record.Auto_save = true;
    record.CloseBehavior = false;
    record.High_sampling_rate_mute = false;
    record.Target_Mark = false;
    record.Source_Mark = false;
    record.Each_Mark = false;
    record.Combined_Mark = false;
    record.Filtered_Mark = false;
    record.Raw_Mark = false;
    record.KovalinOrvessa_version = QStringLiteral(KO_APP_VERSION);
    // -1, unlike the 0 that a file without these keys yields.
    record.Pre_select_tar_index = -1;
    record.Pre_select_fre_index = -1;
    // The result is ignored: SafeFile logs a failure itself and the defaults stay in memory; while
    // writes are held this write waits for the release.
    SafeFile::writeAll(systemSettingsFilePath, buildSystemSettingsJson());
}

bool saveSystemSettings()
{
    // SafeFile has already logged the path and reason and left the old file as it was; this adds
    // its own log and reports false.
    if (!SafeFile::writeAll(systemSettingsFilePath, buildSystemSettingsJson())) {
        qDebug() << "无法打开配置文件进行更新";
        return false;
    }
    return true;
}
