#include "core/presets/UnpluggedEdits.h"

#include <QDebug>

#include <array>

namespace {

struct Kept
{
    int slot = -1;
    QString family;
    QString name;
    std::array<BandRecord, BandTableSize> left{};
    std::array<BandRecord, BandTableSize> right{};
};

Kept kept;

void copyOut(const EqConfig& config, std::array<BandRecord, BandTableSize>& to)
{
    for (int k = 0; k < BandTableSize; ++k)
        to[size_t(k)] = config.bands[size_t(k)] ? *config.bands[size_t(k)] : DefaultBandRecord;
}

bool copyIn(const std::array<BandRecord, BandTableSize>& from, EqConfig& config)
{
    bool changed = false;
    for (int k = 0; k < BandTableSize; ++k) {
        BandRecord* record = config.bands[size_t(k)];
        if (!record)
            continue;
        const BandRecord& value = from[size_t(k)];
        if (!(*record == value)) {
            *record = value;
            changed = true;
        }
    }
    return changed;
}

} // namespace

namespace UnpluggedEdits {

void keep(int slot, const QString& family, const EqConfig& left, const EqConfig& right)
{
    kept.slot = slot;
    kept.family = family;
    kept.name = left.config_name;
    copyOut(left, kept.left);
    copyOut(right, kept.right);
    qDebug() << "device gone; values of slot" << slot << kept.name << "kept";
}

int keptSlot()
{
    return kept.slot;
}

bool restoreInto(int slot, const QString& family, EqConfig& left, EqConfig& right)
{
    const bool same = kept.slot >= 0 && kept.slot == slot && kept.family == family && !family.isEmpty() &&
                      kept.name == left.config_name;
    bool changed = false;
    if (same) {
        changed = copyIn(kept.left, left);
        changed = copyIn(kept.right, right) || changed;
    } else if (kept.slot >= 0) {
        qDebug() << "kept values of slot" << kept.slot << kept.name << "belong to no configuration here";
    }
    forget();
    return changed;
}

void forget()
{
    kept = Kept{};
}

} // namespace UnpluggedEdits
