/*
 * Looks up model rows in a constant table by a linear scan. find matches the identifier,
 * findByName matches the name exactly, letter case included, and rows hands out the whole array
 * with its length. Every returned pointer points into static storage, so it stays valid for the
 * life of the process and must not be freed. When an identifier or name appears twice, the first
 * row in table order wins, and nullptr means no row matched.
 */
#include "core/model/DeviceIdTable.h"

namespace {

using S = DeviceIdTable::Support;
using A = DeviceIdTable::Announce;

// clang-format off
const DeviceIdTable::Row kRows[] = {
    // id           name              support            threshold announce      slots tenth  inactive
    {0x4B560110u, "Lunet",          S::Always,         0.0,      A::IfPending, 3,    true,  true},
    {0x4B560120u, "Pavis",          S::Always,         0.0,      A::IfPending, 3,    true,  true},
    {0x4B560130u, "Rodel",          S::Always,         0.0,      A::Always,    0,    false, false},
    {0x4B560140u, "Sarnik",         S::AtLeast,        1.49,     A::IfPending, 0,    false, false},
    {0x4B560150u, "Tovra Discrete", S::Never,          0.0,      A::Never,     0,    false, false},
    {0x4B560160u, "Quillon",        S::NeverAnnounces, 0.0,      A::IfPending, 0,    false, false},
    {0x4B560180u, "Merrow",         S::Above,          1.12,     A::IfPending, 0,    false, false},
    {0x4B560190u, "Vaska Discrete", S::Always,         0.0,      A::IfPending, 0,    false, false},
    {0x4B5601A0u, "Halvern",        S::Above,          0.28,     A::IfPending, 0,    false, false},
};
// clang-format on

} // namespace

const DeviceIdTable::Row* DeviceIdTable::find(std::uint32_t id)
{
    for (const Row& row : kRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

const DeviceIdTable::Row* DeviceIdTable::findByName(const QString& name)
{
    for (const Row& row : kRows) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

const DeviceIdTable::Row* DeviceIdTable::rows(int* count)
{
    if (count)
        *count = int(sizeof(kRows) / sizeof(kRows[0]));
    return kRows;
}
