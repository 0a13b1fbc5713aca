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
