#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The local configuration files: a JSON array per channel, entry k is row k of
// localConfigs (left) and localConfigs_R (right). Each file has an in-memory
// mirror, the source of every rewrite. Every write is atomic; a file that
// does not parse is kept aside (".bak") before anything replaces it.
extern QList<QJsonObject> eqConfigObjects;
extern QList<QJsonObject> eqConfigObjects_R;

extern const QString eqConfigFilePath;   // "./Workspace_Config/EQ_config.KVconfig"
extern const QString eqConfigFilePath_R; // "./Workspace_Config/EQ_config_R.KVconfig"

// Allocates the stores (initEqConfigTables), then reads both files, or creates
// them with one configuration "Default" from the start records. Each store and
// mirror is filled from its own file; when only one file is readable, the
// other is created from its entries, so row k exists on both sides.
void loadEqConfigFiles();

// Refill a store from a file's bytes (rows from 0, at most 100, elements that
// are not objects skipped). False when the bytes are not a JSON array.
bool parseEqConfig(const QByteArray& bytes);
bool parseEqConfig_R(const QByteArray& bytes);
bool reparseEqConfig_R(const QByteArray& bytes);

// Append an entry made from EQ_L / EQ_R to the mirror (nothing is written).
void buildEqConfigObject(int index, const QString& name);
void buildEqConfigObject_R(int index, const QString& name);

QByteArray serializeEqConfig();
QByteArray serializeEqConfig_R();

// Adds a configuration made from the current band table as the next row and
// rewrites the file. The other rows keep their records and their unsaved
// values. Refused (false) when the store is full.
bool EQ_config_file_Add(int index, const QString& name);
bool EQ_config_file_Add_R(int index, const QString& name);

// Stores row's band values in the file entry whose "index" equals row.
bool writeEqConfig(int row);
bool writeEqConfig_R(int row);
// The same for rows 0 to count - 1 at once: the file is written once.
bool writeEqConfigRows(int count);
bool writeEqConfigRows_R(int count);

// Sets "config_name" of the entry whose "index" equals index (the store's name
// is the caller's business).
bool renameEqConfig(int index, const QString& name);
bool renameEqConfig_R(int index, const QString& name);

// Removes every entry whose "index" equals index, renumbers the rest and
// rewrites the file. The store rows move down with their records (the band
// tables stay bound to the configuration they showed); the removed record
// goes behind the count and stays allocated.
bool removeEqConfig(int index);
bool removeEqConfig_R(int index);

// For the sidebar: a new local configuration in both files (false at the
// limit), and the removal of a row from both files, both stores, the
// channel-mode map and the selection (a selected row behind it moves down
// with its configuration; the removed row itself leaves nothing selected).
bool addLocalConfiguration(const QString& name);
void removeLocalConfiguration(int row);
// Gives local row `row` the name as typed, made unique among the other local
// names and stored with every "&" doubled, in both files and both stores.
// Returns the stored name; empty (nothing changed) for a row not in use.
QString renameLocalConfiguration(int row, const QString& typed);
