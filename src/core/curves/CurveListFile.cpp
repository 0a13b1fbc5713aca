/*
 * Keeps the list of source and target curves in a JSON array file and mirrors it in two shared
 * forms. curveEntryList holds the JSON objects that every rewrite starts from; curveFileTable and
 * curveFileCount hold the parsed records that other code reads. Each change builds a new list and
 * writes it through writeList; only after a successful write are curveEntryList and the table
 * replaced, so a failed write leaves both as they were. Loading fills both, either from the file
 * or from the two defaults.
 */
#include "core/curves/CurveListFile.h"

#include "core/curves/CurveCsvFile.h"
#include "core/curves/CurveFileNaming.h"
#include "core/shell/JsonValues.h"
#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// Fixed storage: only the first curveFileCount records are valid, and records past that keep
// whatever they held before.
CurveFileRecord curveFileTable[curveFileCapacity];
int curveFileCount = 0;
QList<QJsonObject> curveEntryList;

const QString curveListFilePath = QStringLiteral("./EQ_fre_tar_file.KVconfig");

namespace {

QJsonObject entryObject(const QString& type, int index, const QString& name, const QString& path)
{
    QJsonObject o;
    o.insert(QStringLiteral("index"), index);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("path"), path);
    o.insert(QStringLiteral("type"), type);
    return o;
}

// The list file is written without text mode: line feeds only.
bool writeList(const QList<QJsonObject>& list)
{
    const QByteArray bytes = jsonListText(list);
    if (!SafeFile::writeAll(curveListFilePath, bytes, false))
        return false;
    // The table is re-parsed from the bytes just written, so it matches the file exactly.
    curveEntryList = list;
    parseCurveFileList(bytes);
    return true;
}

} // namespace

bool parseCurveFileList(const QByteArray& bytes)
{
    // The count is reset first, so on bad JSON the table is left empty rather than partly filled.
    curveFileCount = 0;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "JSON parse error:" << error.errorString();
        return false;
    }
    if (!doc.isArray()) {
        qDebug() << "JSON document is not an array";
        return false;
    }
    int skipped = 0;
    for (const QJsonValue& value : doc.array()) {
        if (!value.isObject())
            continue;
        // Entries beyond the capacity are counted and left out of the table only.
        if (curveFileCount >= curveFileCapacity) {
            ++skipped;
            continue;
        }
        const QJsonObject o = value.toObject();
        CurveFileRecord& r = curveFileTable[curveFileCount];
        r.type = o.value(QStringLiteral("type")).toString();
        r.index = jsonToInt(o.value(QStringLiteral("index")));
        r.name = o.value(QStringLiteral("name")).toString();
        r.path = o.value(QStringLiteral("path")).toString();
        qDebug() << "type:" << r.type << "index:" << r.index << "file_name:" << r.name << "path:" << r.path;
        ++curveFileCount;
    }
    if (skipped > 0)
        qWarning() << "curve list holds more than" << curveFileCapacity << "entries;" << skipped
                   << "not shown";
    return true;
}

void makeCurveFileEntry(const QString& type, int index, const QString& name, const QString& path)
{
    // Changes only the in-memory list; nothing is written until a later add or remove rewrites the
    // file.
    curveEntryList.append(entryObject(type, index, name, path));
}

QByteArray curveFileListToJson()
{
    return jsonListText(curveEntryList);
}

void loadCurveFileList()
{
    QByteArray bytes;
    // Nothing read (none there, or kept aside): made as on a first start.
    if (SafeFile::readOrKeepAside(curveListFilePath, &bytes) == SafeFile::Found::Read) {
        qDebug() << "curve list file exists";
        // After a failed parse, both the list and the table are empty, and the unreadable file is
        // kept aside.
        curveEntryList.clear();
        if (!parseCurveFileList(bytes)) {
            SafeFile::keepBrokenFile(curveListFilePath);
            return;
        }
        // The list is filled from a second parse and is not capped. With more than
        // curveFileCapacity objects, it holds all of them while the table holds only the first
        // hundred, and every add is refused.
        for (const QJsonValue& value : QJsonDocument::fromJson(bytes).array()) {
            if (value.isObject())
                curveEntryList.append(value.toObject());
        }
        return;
    }
    qDebug() << "curve list file created";
    QList<QJsonObject> list;
    list.append(entryObject(QStringLiteral("fre"), 0, QStringLiteral("fre1"), QStringLiteral("./test.csv")));
    list.append(entryObject(QStringLiteral("tar"), 1, QStringLiteral("Harman OE"),
                            QStringLiteral("./harman_over-ear_2018.csv")));
    if (!writeList(list)) {
        // No file: keep the defaults in memory all the same.
        curveEntryList = list;
        parseCurveFileList(jsonListText(list));
    }
}

bool addCurveFileEntry(const QString& type, int index, const QString& name, const QString& path)
{
    // The check is made on the JSON list, which can be longer than the table.
    if (curveEntryList.size() >= curveFileCapacity) {
        qWarning() << "curve list is full; not added:" << name;
        return false;
    }
    // Works on a copy, so a failed write leaves curveEntryList untouched.
    QList<QJsonObject> list = curveEntryList;
    list.append(entryObject(type, index, name, path));
    return writeList(list);
}

bool removeCurveFileEntry(int index)
{
    QList<QJsonObject> list;
    for (const QJsonObject& o : curveEntryList) {
        if (jsonToInt(o.value(QStringLiteral("index"))) != index)
            list.append(o);
    }
    // Indices are renumbered in list order: removing 1 from 0, 1, 2 leaves entries indexed 0 and
    // 1.
    for (int i = 0; i < list.size(); ++i)
        list[i].insert(QStringLiteral("index"), i);
    return writeList(list);
}

bool removeCurveAndDataFile(int index)
{
    // Paths are collected before the entries are removed, since afterwards they can no longer be
    // found.
    QStringList paths;
    for (const QJsonObject& o : curveEntryList) {
        if (jsonToInt(o.value(QStringLiteral("index"))) == index)
            paths.append(o.value(QStringLiteral("path")).toString());
    }
    // If the rewrite fails, no data file is deleted.
    if (!removeCurveFileEntry(index))
        return false;
    for (const QString& path : paths) {
        bool stillListed = false;
        for (const QJsonObject& o : curveEntryList)
            stillListed = stillListed || o.value(QStringLiteral("path")).toString() == path;
        if (stillListed)
            qDebug() << "curve file still listed, kept:" << path;
        else if (isProgramCurveDataFile(path))
            deleteCurveFile(path);
        else
            qDebug() << "curve file outside the program's folders kept:" << path;
    }
    return true;
}
