/*
 * Keeps one record of a device slot's values that were played but not stored: family, slot, name,
 * the separate flag and both sides' band tables, in memory and in a JSON file so they survive a
 * quit. keep() replaces the record and writes the file at once; load() reads it back at start and
 * drops anything not whole. destination() decides from that record whether a later write-back goes
 * to the slot or to a local configuration. forget() ends the cycle by clearing both record and
 * file.
 */
#include "core/presets/UnpluggedEdits.h"

#include "core/shell/JsonValues.h"
#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>

namespace UnpluggedEdits {

const QString filePath = QStringLiteral("./Workspace_Config/Unplugged_edits.KVconfig");

} // namespace UnpluggedEdits

namespace {

UnpluggedEdits::Kept current;

// Each entry is [status, type, center frequency, gain, q]; entry 0 is the preamp, written in the
// same shape.
QJsonArray sideToJson(const std::array<BandRecord, BandTableSize>& side)
{
    QJsonArray bands;
    for (const BandRecord& b : side)
        bands.append(QJsonArray{int(b.status), b.type, b.center_frequency, b.gain, b.q});
    return bands;
}

// False unless there are exactly BandTableSize entries of five values with numeric gain and q; on
// false, earlier entries of `side` may already be overwritten.
bool sideFromJson(const QJsonValue& value, std::array<BandRecord, BandTableSize>& side)
{
    const QJsonArray bands = value.toArray();
    if (bands.size() != BandTableSize)
        return false;
    for (int k = 0; k < BandTableSize; ++k) {
        const QJsonArray b = bands.at(k).toArray();
        if (b.size() != 5 || !b.at(3).isDouble() || !b.at(4).isDouble())
            return false;
        BandRecord& r = side[size_t(k)];
        r.status = quint8(jsonToInt(b.at(0)));
        r.type = jsonToInt(b.at(1));
        r.center_frequency = jsonToInt(b.at(2));
        r.gain = b.at(3).toDouble();
        r.q = b.at(4).toDouble();
        if (k == 0)
            sanitizeExternalPreamp(r);
        else
            sanitizeExternalBand(r);
    }
    return true;
}

QJsonObject sidesToJson(const SlotSides& sides)
{
    return QJsonObject{{QStringLiteral("left"), sideToJson(sides.left)},
                       {QStringLiteral("right"), sideToJson(sides.right)}};
}

bool sidesFromJson(const QJsonValue& value, SlotSides& sides)
{
    const QJsonObject o = value.toObject();
    return sideFromJson(o.value(QStringLiteral("left")), sides.left) &&
           sideFromJson(o.value(QStringLiteral("right")), sides.right);
}

// "stored" is written only when known, so load() can tell a known stored state from none by its
// presence.
void write()
{
    QJsonObject o{{QStringLiteral("family"), current.family},
                  {QStringLiteral("slot"), current.slot},
                  {QStringLiteral("name"), current.name},
                  {QStringLiteral("separate"), current.separate},
                  {QStringLiteral("edited"), sidesToJson(current.edited)}};
    if (current.storedKnown)
        o.insert(QStringLiteral("stored"), sidesToJson(current.stored));
    SafeFile::writeAll(UnpluggedEdits::filePath, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

} // namespace

namespace UnpluggedEdits {

bool keep(int slot, const QString& family, const QString& name, bool separate, const SlotSides& edited,
          const SlotSides* stored)
{
    // Edited values equal to the stored ones are nothing unsaved: the earlier record and file stay
    // untouched.
    if (stored && *stored == edited)
        return false;
    current = Kept{slot, family, name, separate, edited, stored != nullptr, stored ? *stored : SlotSides{}};
    write();
    qDebug() << "device gone; values of slot" << slot << name << "not stored in it yet: kept";
    return true;
}

bool pending()
{
    return current.slot >= 0;
}

const Kept& kept()
{
    return current;
}

void load()
{
    current = Kept{};
    QByteArray bytes;
    if (SafeFile::readOrKeepAside(filePath, &bytes) != SafeFile::Found::Read)
        return;
    // Bytes that are not a JSON object give an empty object, which fails the check below.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    Kept read;
    read.slot = jsonToInt(o.value(QStringLiteral("slot")));
    read.family = o.value(QStringLiteral("family")).toString();
    read.name = o.value(QStringLiteral("name")).toString();
    read.separate = o.value(QStringLiteral("separate")).toBool();
    read.storedKnown = o.contains(QStringLiteral("stored"));
    // The slot must be a JSON number from 0 to 9; a slot given as text, or 10, makes the record
    // unreadable.
    const bool whole = o.value(QStringLiteral("slot")).isDouble() && read.slot >= 0 && read.slot < 10 &&
                       !read.family.isEmpty() &&
                       sidesFromJson(o.value(QStringLiteral("edited")), read.edited) &&
                       (!read.storedKnown || sidesFromJson(o.value(QStringLiteral("stored")), read.stored));
    // The record stays empty, so pending() is false.
    if (!whole) {
        qWarning() << "kept values in" << filePath << "cannot be read; set aside as"
                   << SafeFile::keepBrokenFile(filePath);
        return;
    }
    current = read;
    qDebug() << "values of slot" << current.slot << current.name << "kept from an earlier run";
}

// Slot only if the same family's slot still has the kept name and still stores what it stored when
// kept; an unknown stored state either time means LocalConfiguration.
Destination destination(const QString& family, const QString& nameInSlot, const SlotSides* storedNow)
{
    const bool same = !family.isEmpty() && family == current.family && !nameInSlot.isEmpty() &&
                      nameInSlot == current.name && current.storedKnown && storedNow &&
                      *storedNow == current.stored;
    return same ? Destination::Slot : Destination::LocalConfiguration;
}

void forget()
{
    // A file left on disk is removed even with nothing pending.
    if (current.slot >= 0 || QFile::exists(filePath))
        QFile::remove(filePath);
    current = Kept{};
}

} // namespace UnpluggedEdits
