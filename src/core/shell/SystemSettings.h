#pragma once

#include <QByteArray>
#include <QString>

// The process-wide settings record: one value per key of the settings file,
// named like the key. Zero, false and empty until the file is read. Everyone
// reads the values here; only the setters below, readSystemSettings and
// loadOrCreateSystemSettings write them.
class SystemSettings
{
public:
    static const int& Language; // 0 Chinese, 1 English
    static const QString& EQ_save_file_path;
    static const bool& Auto_run;
    static const bool& Auto_save;
    static const bool& CloseBehavior;
    static const bool& Filtered_FR_alignment;
    static const bool& High_sampling_rate_mute;
    static const bool& Target_Mark;
    static const bool& Source_Mark;
    static const bool& Each_Mark;
    static const bool& Combined_Mark;
    static const bool& Filtered_Mark;
    static const bool& Raw_Mark;
    static const QString& KovalinOrvessa_version;
    static const int& Pre_select_tar_index;
    static const int& Pre_select_fre_index;

    static void setLanguage(int value);
    static void setEQ_save_file_path(const QString& value);
    static void setAuto_run(bool value);
    static void setAuto_save(bool value);
    static void setCloseBehavior(bool value);
    static void setFiltered_FR_alignment(bool value);
    static void setHigh_sampling_rate_mute(bool value);
    static void setTarget_Mark(bool value);
    static void setSource_Mark(bool value);
    static void setEach_Mark(bool value);
    static void setCombined_Mark(bool value);
    static void setFiltered_Mark(bool value);
    static void setRaw_Mark(bool value);
    static void setKovalinOrvessa_version(const QString& value);
    static void setPre_select_tar_index(int value);
    static void setPre_select_fre_index(int value);
};

// "./EQ_systemsetting_file.KVconfig", relative to the working directory.
extern const QString systemSettingsFilePath;

// Reads the file into the record, or creates it with the defaults. A file that
// does not parse is kept aside (".bak") so the save that follows cannot lose it.
void loadOrCreateSystemSettings();

// Fills the record from the file's bytes. On a JSON syntax error the record
// keeps its values. Missing keys and values of another JSON type read as 0,
// false or empty. False when the bytes are not a JSON object.
bool readSystemSettings(const QByteArray& bytes);

// The file's bytes for the record: indented JSON, keys as Qt sorts them.
QByteArray buildSystemSettingsJson();

// Writes the record to the file (atomically); a failure is logged only.
bool saveSystemSettings();
