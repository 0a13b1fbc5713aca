#pragma once

#include <QByteArray>
#include <QString>

// The process-wide settings record: one value per key of the settings file,
// named like the key. Zero, false and empty until the file is read.
struct SystemSettings
{
    static int Language; // 0 Chinese, 1 English
    static QString EQ_save_file_path;
    static bool Auto_run;
    static bool Auto_save;
    static bool CloseBehavior;
    static bool Filtered_FR_alignment;
    static bool High_sampling_rate_mute;
    static bool Target_Mark;
    static bool Source_Mark;
    static bool Each_Mark;
    static bool Combined_Mark;
    static bool Filtered_Mark;
    static bool Raw_Mark;
    static QString KovalinOrvessa_version;
    static int Pre_select_tar_index;
    static int Pre_select_fre_index;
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
