#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One entry of the curve list: a source ("fre") or target ("tar") curve and its data file.
struct CurveFileRecord
{
    QString type;
    int index = 0;
    QString name;
    QString path;
};

constexpr int curveFileCapacity = 100;

// Records 0 .. curveFileCount - 1 are the entries of the list file, in file order.
extern CurveFileRecord curveFileTable[curveFileCapacity];
extern int curveFileCount;

// The entries as JSON objects; the source of every rewrite of the file.
extern QList<QJsonObject> curveEntryList;

// "./EQ_fre_tar_file.KVconfig".
extern const QString curveListFilePath;

// Reads the list file, or creates it with its two default entries. A file that
// does not parse is kept aside (".bak") before a later add writes a new one.
void loadCurveFileList();

// Refills curveFileTable from JSON bytes: at most curveFileCapacity records,
// elements that are not objects skipped. False when the bytes are not a JSON array.
bool parseCurveFileList(const QByteArray& bytes);

void makeCurveFileEntry(const QString& type, int index, const QString& name, const QString& path);
QByteArray curveFileListToJson();

// Appends an entry and rewrites the file. Refused (false) when the list is full;
// on a failed write the table and the list stay as they were.
bool addCurveFileEntry(const QString& type, int index, const QString& name, const QString& path);

// Removes every entry whose "index" equals index, renumbers the rest and
// rewrites the file. On a failed write the table and the list stay as they were.
bool removeCurveFileEntry(int index);

// Removes a listed curve: the list is rewritten first, and only then is the
// data file deleted, and only when it lies inside the program's own "Frequency"
// or "Target" folder; a file anywhere else is kept.
bool removeCurveAndDataFile(int index);
