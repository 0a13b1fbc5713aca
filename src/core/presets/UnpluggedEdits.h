#pragma once

#include "core/model/StoredSlots.h"

#include <QString>

// The values of the device configuration that was selected when its device
// went away, when they differ from what its slot stores: the device played
// them, but they were not saved yet. They are kept in the working folder, so
// a quit while the device is away loses nothing, and go back only into the
// slot they came from, on a device that still stores there what it stored
// when they were kept; anywhere else they become a local configuration.
// GUI thread only.
namespace UnpluggedEdits {

struct Kept
{
    int slot = -1;
    QString family;        // as DeviceCaps::familyTag writes it
    QString name;          // the slot's configuration name
    bool separate = false; // the slot played "L/R" (or its mode was not known)
    SlotSides edited;
    bool storedKnown = false;
    SlotSides stored; // what the slot stored then
};

// Keeps `edited` for device slot `slot` unless the slot is known to store
// exactly that already (`stored` null: not known). True when kept.
bool keep(int slot, const QString& family, const QString& name, bool separate, const SlotSides& edited,
          const SlotSides* stored);
bool pending();
const Kept& kept();

// Reads values kept by an earlier run; a file that cannot be read keeps nothing.
void load();

enum class Destination
{
    Slot,               // the same slot of the same device: write them back
    LocalConfiguration, // another device, or the slot changed meanwhile
};
// Where the kept values go on the device whose list is known now: its
// family, the name its slot `kept().slot` has (empty: no such slot) and what
// that slot stores (null: not known).
Destination destination(const QString& family, const QString& nameInSlot, const SlotSides* storedNow);

// Nothing is kept any more, in memory or in the working folder.
void forget();

extern const QString filePath;

} // namespace UnpluggedEdits
