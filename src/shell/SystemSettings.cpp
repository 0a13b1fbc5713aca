/*
 * Gives every static member of SystemSettings its single definition and starting value: zero,
 * false or an empty string.
 */
#include "SystemSettings.h"

// Each static declared in the struct needs exactly one definition like these, or the program fails
// to link.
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
