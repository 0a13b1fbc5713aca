#include "core/presets/LocalConfigFiles.h"

#include "core/model/ConfigStores.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/DebugLines.h"
#include "core/shell/JsonValues.h"
#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

QList<QJsonObject> eqConfigObjects;
QList<QJsonObject> eqConfigObjects_R;

const QString eqConfigFilePath = QStringLiteral("./Workspace_Config/EQ_config.KVconfig");
const QString eqConfigFilePath_R = QStringLiteral("./Workspace_Config/EQ_config_R.KVconfig");

namespace {

// One side of the local configurations; the left and the right operations are
// the same routine over these rows.
struct Channel
{
    EqConfig** store;
    int* count;
    QList<QJsonObject>* objects;
    const QString* path;
    BandTable* table;
    bool left;
};

Channel leftChannel()
{
    return {localConfigs, &localConfigCount, &eqConfigObjects, &eqConfigFilePath, &EQ_L, true};
}

Channel rightChannel()
{
    return {localConfigs_R, &localConfigCount_R, &eqConfigObjects_R, &eqConfigFilePath_R, &EQ_R, false};
}

const QString& bandKey(int band)
{
    // Made once: a start reads them for every band of every row.
    static const QVector<QString> keys = [] {
        QVector<QString> k;
        for (int b = 0; b <= BandCount; ++b)
            k.append(QStringLiteral("eq_") + QString::number(b));
        return k;
    }();
    return keys.at(band);
}

QString preampText(const BandRecord& preamp, bool fixedOneDecimal)
{
    return QString::number(preamp.status) + QLatin1Char(' ') +
           (fixedOneDecimal ? QString::number(preamp.gain, 'f', 1) : QString::number(preamp.gain));
}

QString bandText(const BandRecord& r)
{
    return QString::number(r.status) + QLatin1Char(' ') + QString::number(r.type) + QLatin1Char(' ') +
           QString::number(r.center_frequency) + QLatin1Char(' ') + QString::number(r.gain) +
           QLatin1Char(' ') + QString::number(r.q);
}

// The entry is made afresh: one whose values were replaced in place kept the
// text of each old value in its storage (tens of kilobytes for an entry
// written on every switch), as the file text is made from copies of it.
void setBandValues(QJsonObject& o, const BandTable& bands, bool fixedPreamp)
{
    QJsonObject fresh;
    fresh.insert(QStringLiteral("eq_gain"), preampText(*bands[0], fixedPreamp));
    for (int band = 1; band <= BandCount; ++band)
        fresh.insert(bandKey(band), bandText(*bands[band]));
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (!fresh.contains(it.key()))
            fresh.insert(it.key(), it.value());
    o = fresh;
}

double numberOrZero(const QStringRef& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void readPreamp(const QString& text, BandRecord& r)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    const QStringRef status = blank < 0 ? QStringRef(&text) : text.leftRef(blank);
    const QStringRef gain = blank < 0 ? QStringRef(&text) : text.midRef(blank + 1);
    r.status = static_cast<std::uint8_t>(status.toInt());
    r.gain = numberOrZero(gain);
    sanitizeExternalPreamp(r);
}

// Fields split at every single blank: two blanks in a row make an empty field.
void readBand(const QString& text, BandRecord& r)
{
    const QVector<QStringRef> f = text.splitRef(QLatin1Char(' '));
    auto whole = [&](int n) { return n < f.size() ? f.at(n).toInt() : 0; };
    auto number = [&](int n) { return n < f.size() ? numberOrZero(f.at(n)) : 0.0; };
    r.status = static_cast<std::uint8_t>(whole(0));
    r.type = whole(1);
    r.center_frequency = whole(2);
    r.gain = number(3);
    r.q = number(4);
    sanitizeExternalBand(r);
}

// The line qDebug() would write for "value3: " and the five values (blank
// separated, numbers as its text stream writes them), made in one string.
QString bandLine(const char* valueLabel, int band, const BandRecord& r)
{
    const QChar blank(QLatin1Char(' '));
    return QLatin1String(valueLabel) + QString::number(band) + QLatin1String(":  ") +
           QString::number(r.status) + blank + QString::number(r.type) + blank +
           QString::number(r.center_frequency) + blank + QString::number(r.gain) + blank +
           QString::number(r.q);
}

// The row's read lines, as qDebug() would write them one by one.
void appendRowLines(QString& block, const EqConfig& config, const char* indexLabel, const char* valueLabel)
{
    block += QLatin1String(indexLabel) + QLatin1Char(' ') + QString::number(config.index);
    for (int band = 1; band <= BandCount; ++band)
        block += QLatin1Char('\n') + bandLine(valueLabel, band, *config.bands[band]);
}

// `lines`, when given, collects the row's read lines for the caller to write;
// otherwise they are written here.
void fillRow(EqConfig& config, const QJsonObject& o, const char* indexLabel, const char* valueLabel,
             QString* lines = nullptr)
{
    config.index = jsonToInt(o.value(QStringLiteral("index")));
    config.config_name = o.value(QStringLiteral("config_name")).toString();
    readPreamp(o.value(QStringLiteral("eq_gain")).toString(), *config.bands[0]);
    for (int band = 1; band <= BandCount; ++band)
        readBand(o.value(bandKey(band)).toString(), *config.bands[band]);
    if (!debugLinesShown())
        return;
    if (lines) {
        if (!lines->isEmpty())
            *lines += QLatin1Char('\n');
        appendRowLines(*lines, config, indexLabel, valueLabel);
        return;
    }
    QString own;
    appendRowLines(own, config, indexLabel, valueLabel);
    qDebug().noquote() << own;
}

// The object elements of a JSON array; false when the bytes are no array.
bool objectsOf(const QByteArray& bytes, QList<QJsonObject>* objects)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "配置错误";
        return false;
    }
    if (!doc.isArray()) {
        qDebug() << "不是一个JSON数组";
        return false;
    }
    objects->clear();
    for (const QJsonValue& value : doc.array()) {
        if (value.isObject())
            objects->append(value.toObject());
    }
    return true;
}

// Fills the store from the bytes; `mirror`, when given, receives the file's
// objects from the same parse.
bool parseInto(const Channel& c, const QByteArray& bytes, const char* indexLabel, const char* valueLabel,
               QList<QJsonObject>* mirror = nullptr)
{
    *c.count = 0;
    QList<QJsonObject> objects;
    if (!objectsOf(bytes, &objects))
        return false;
    if (mirror)
        *mirror = objects;
    // A whole file's read lines go out as one message: the same text under
    // the default handler, one write instead of thirteen per row.
    QString lines;
    const bool logged = debugLinesShown();
    const auto writeLines = [&lines] {
        if (!lines.isEmpty())
            qDebug().noquote() << lines;
        lines.clear();
    };
    for (const QJsonObject& o : objects) {
        if (*c.count >= LocalConfigCapacity) {
            writeLines();
            qWarning() << *c.path << "holds" << objects.size() << "configurations; only the first"
                       << LocalConfigCapacity << "are loaded";
            break;
        }
        fillRow(*c.store[*c.count], o, indexLabel, valueLabel, &lines);
        ++*c.count;
        if (logged)
            lines += QLatin1String("\nconfig_count: ") + QString::number(*c.count);
    }
    writeLines();
    return true;
}

// A side read at start logs under its own labels.
bool parseWithOwnLabels(const Channel& c, const QByteArray& bytes, QList<QJsonObject>* mirror = nullptr)
{
    return c.left ? parseInto(c, bytes, "config_index:", "value", mirror)
                  : parseInto(c, bytes, "config_index_R:", "value_R", mirror);
}

bool writeChannel(const Channel& c)
{
    return SafeFile::writeAll(*c.path, jsonListText(*c.objects));
}

// Reads one file into its store and mirror. Missing, unreadable (kept aside)
// or fine.
enum class FileState
{
    Missing,
    Broken,
    Loaded
};

FileState loadChannel(const Channel& c)
{
    *c.count = 0;
    c.objects->clear();
    QByteArray bytes;
    switch (SafeFile::readOrKeepAside(*c.path, &bytes)) {
    case SafeFile::Found::Missing:
        return FileState::Missing;
    case SafeFile::Found::KeptAside:
        return FileState::Broken;
    case SafeFile::Found::Read:
        break;
    }
    if (!parseWithOwnLabels(c, bytes, c.objects)) {
        qDebug() << (c.left ? "不是一个JSON数组" : "解析错误");
        SafeFile::keepBrokenFile(*c.path);
        return FileState::Broken;
    }
    return FileState::Loaded;
}

// Creates a missing or broken side from the entries of the readable one.
void createFrom(const Channel& target, const Channel& source)
{
    qWarning() << "recreating" << *target.path << "from" << *source.path;
    *target.objects = *source.objects;
    const QByteArray bytes = jsonListText(*target.objects);
    SafeFile::writeAll(*target.path, bytes);
    parseInto(target, bytes, "config_index:", "value");
}

void buildObject(const Channel& c, int index, const QString& name)
{
    QJsonObject o;
    o.insert(QStringLiteral("index"), index);
    o.insert(QStringLiteral("config_name"), name);
    setBandValues(o, *c.table, false);
    if (c.left)
        qDebug() << "write" << name;
    c.objects->append(o);
}

int firstWithIndex(const QList<QJsonObject>& objects, int index)
{
    for (int i = 0; i < objects.size(); ++i) {
        if (jsonToInt(objects.at(i).value(QStringLiteral("index"))) == index)
            return i;
    }
    return -1;
}

bool addEntry(const Channel& c, int index, const QString& name)
{
    if (*c.count >= LocalConfigCapacity || c.objects->size() >= LocalConfigCapacity) {
        qWarning() << "local configurations are full; not added:" << name;
        return false;
    }
    buildObject(c, index, name);
    const bool written = writeChannel(c);
    if (c.left)
        qDebug() << "EQ_config_file_Add";
    // Only the new row is read back: the other rows keep their unsaved edits.
    fillRow(*c.store[*c.count], c.objects->last(), "config_index:", "value");
    ++*c.count;
    return written;
}

// Stores the band values of rows [first, end) in their entries and writes the
// file once.
bool writeRows(const Channel& c, int first, int end)
{
    // The first entry of each index, found in one pass.
    QHash<int, int> entryOf;
    for (int i = c.objects->size() - 1; i >= 0; --i)
        entryOf.insert(jsonToInt(c.objects->at(i).value(QStringLiteral("index"))), i);
    for (int row = qMax(first, 0); row < qMin(end, *c.count); ++row) {
        const int at = entryOf.value(row, -1);
        if (at >= 0)
            setBandValues((*c.objects)[at], c.store[row]->bands, c.left);
    }
    // The values are taken now; the file's text is made (and logged) when it
    // is written, after the window shows when the start holds its writes.
    const QString familyTag = deviceFamilyTag();
    return SafeFile::writeMade(*c.path, [c, familyTag] {
        if (c.left)
            qDebug() << "test_str123" << familyTag;
        const QByteArray bytes = jsonListText(*c.objects);
        if (c.left)
            qDebug().noquote() << bytes;
        return bytes;
    });
}

bool renameEntry(const Channel& c, int index, const QString& name)
{
    const int at = firstWithIndex(*c.objects, index);
    if (at >= 0)
        (*c.objects)[at].insert(QStringLiteral("config_name"), name);
    return writeChannel(c);
}

bool removeEntries(const Channel& c, int index)
{
    // Mirror position p is store row p for every loaded row.
    QList<QJsonObject> remaining;
    QVector<EqConfig*> kept;
    QVector<EqConfig*> removed;
    for (int p = 0; p < c.objects->size(); ++p) {
        const bool drop = jsonToInt(c.objects->at(p).value(QStringLiteral("index"))) == index;
        if (!drop)
            remaining.append(c.objects->at(p));
        if (p < *c.count)
            (drop ? removed : kept).append(c.store[p]);
    }
    // Unused records are refilled first; a removed one may still be bound to
    // the band tables until the next switch.
    QVector<EqConfig*> spare;
    for (int p = *c.count; p < LocalConfigCapacity; ++p)
        spare.append(c.store[p]);
    spare += removed;
    for (int i = 0; i < remaining.size(); ++i)
        remaining[i].insert(QStringLiteral("index"), i);
    *c.objects = remaining;

    const int newCount = qMin(int(remaining.size()), LocalConfigCapacity);
    int row = 0;
    for (EqConfig* config : kept) {
        config->index = row;
        c.store[row++] = config;
    }
    int nextSpare = 0;
    // Entries past the old limit move up into the store.
    for (; row < newCount; ++row) {
        EqConfig* config = spare[nextSpare++];
        fillRow(*config, remaining.at(row), "config_index:", "value");
        c.store[row] = config;
    }
    for (; row < LocalConfigCapacity; ++row)
        c.store[row] = spare[nextSpare++];
    *c.count = newCount;
    return writeChannel(c);
}

} // namespace

bool parseEqConfig(const QByteArray& bytes)
{
    return parseWithOwnLabels(leftChannel(), bytes);
}

bool parseEqConfig_R(const QByteArray& bytes)
{
    return parseWithOwnLabels(rightChannel(), bytes);
}

bool reparseEqConfig_R(const QByteArray& bytes)
{
    return parseInto(rightChannel(), bytes, "config_index:", "value");
}

void buildEqConfigObject(int index, const QString& name)
{
    buildObject(leftChannel(), index, name);
}

void buildEqConfigObject_R(int index, const QString& name)
{
    buildObject(rightChannel(), index, name);
}

QByteArray serializeEqConfig()
{
    return jsonListText(eqConfigObjects);
}

QByteArray serializeEqConfig_R()
{
    return jsonListText(eqConfigObjects_R);
}

void loadEqConfigFiles()
{
    initEqConfigTables();
    const Channel left = leftChannel();
    const Channel right = rightChannel();
    if (!QFile::exists(eqConfigFilePath)) {
        qDebug() << "新创建EQ配置文件";
        // A right file without its left partner is still the user's data.
        if (QFile::exists(eqConfigFilePath_R))
            SafeFile::keepBrokenFile(eqConfigFilePath_R);
        eqConfigObjects.clear();
        eqConfigObjects_R.clear();
        buildEqConfigObject(0, QStringLiteral("Default"));
        buildEqConfigObject_R(0, QStringLiteral("Default"));
        for (const Channel& c : {left, right}) {
            const QByteArray bytes = jsonListText(*c.objects);
            SafeFile::writeAll(*c.path, bytes);
            c.left ? parseEqConfig(bytes) : parseEqConfig_R(bytes);
        }
        return;
    }
    qDebug() << "已经创建 配置文件AAAAAA";
    qDebug() << "test_str123" << deviceFamilyTag();
    const FileState leftState = loadChannel(left);
    const FileState rightState = loadChannel(right);
    if (leftState == FileState::Loaded && rightState != FileState::Loaded)
        createFrom(right, left);
    else if (rightState == FileState::Loaded && leftState == FileState::Broken)
        createFrom(left, right);
}

bool EQ_config_file_Add(int index, const QString& name)
{
    return addEntry(leftChannel(), index, name);
}

bool EQ_config_file_Add_R(int index, const QString& name)
{
    return addEntry(rightChannel(), index, name);
}

bool writeEqConfig(int row)
{
    return writeRows(leftChannel(), row, row + 1);
}

bool writeEqConfig_R(int row)
{
    return writeRows(rightChannel(), row, row + 1);
}

bool writeEqConfigRows(int count)
{
    return writeRows(leftChannel(), 0, count);
}

bool writeEqConfigRows_R(int count)
{
    return writeRows(rightChannel(), 0, count);
}

bool renameEqConfig(int index, const QString& name)
{
    return renameEntry(leftChannel(), index, name);
}

bool renameEqConfig_R(int index, const QString& name)
{
    return renameEntry(rightChannel(), index, name);
}

bool removeEqConfig(int index)
{
    return removeEntries(leftChannel(), index);
}

bool removeEqConfig_R(int index)
{
    return removeEntries(rightChannel(), index);
}

bool addLocalConfiguration(const QString& name)
{
    if (localConfigCount >= LocalConfigCapacity || localConfigCount_R >= LocalConfigCapacity) {
        qWarning() << "local configurations are full; not added:" << name;
        return false;
    }
    const bool left = EQ_config_file_Add(localConfigCount, name);
    const bool right = EQ_config_file_Add_R(localConfigCount_R, name);
    return left && right;
}

void removeLocalConfiguration(int row)
{
    const int before = localConfigCount;
    if (row < 0 || row >= before)
        return;
    removeEqConfig(row);
    removeEqConfig_R(row);
    // The channel modes of the later rows move down with them.
    for (int k = row + 1; k < before; ++k)
        setConfig(k - 1, uiConfigMap.value(k, 0));
    removeConfig(before - 1);
    followLocalRowRemoval(row);
}

QString renameLocalConfiguration(int row, const QString& typed)
{
    if (row < 0 || row >= localConfigCount || row >= localConfigCount_R || typed.isEmpty())
        return QString();
    const QString stored = ConfigNameRules::localStoredForm(
        ConfigNameRules::unique(typed, ConfigNameRules::forLocalRename(row)));
    renameEqConfig(row, stored);
    renameEqConfig_R(row, stored);
    localConfigs[row]->config_name = stored;
    localConfigs_R[row]->config_name = stored;
    return stored;
}
