/*
 * Static helpers over the rows in use of a band table. Values are copied between the records the
 * table points to, so the table's pointers never change.
 */
#include "core/eq/EqBandList.h"

#include "core/model/DeviceState.h"

#include <algorithm>

int EqBandList::addedBandsInUse(int bandsInUse)
{
    // Example: 9 becomes 10, and 10 stays 10.
    return std::min(bandsInUse + 1, MaxBandsInUse);
}

bool EqBandList::canRemove(int band, int bandsInUse)
{
    return band >= 1 && band <= bandsInUse && bandsInUse <= BandCount;
}

bool EqBandList::removeBand(const BandTable& table, int removedBand, int bandsInUse)
{
    if (!canRemove(removedBand, bandsInUse))
        return false;
    // Example: with bandsInUse 4, removing band 2 gives record 2 the values of 3 and record 3
    // those of 4, then record 4 becomes the free band. Removing the last row only overwrites that
    // row.
    for (int i = removedBand; i < bandsInUse; ++i)
        *table[i] = *table[i + 1];
    *table[bandsInUse] = FreeBandRecord;
    return true;
}

int EqBandList::countEnabledBands(const BandTable& table, int bandsInUse)
{
    const int last = std::min(bandsInUse, BandCount);
    int count = 0;
    for (int i = 1; i <= last; ++i)
        count += table[i]->status != 0 ? 1 : 0;
    return count;
}

QString EqBandList::updateEnabledCount(const BandTable& table, int bandsInUse)
{
    // The label is built from the status-bar value after the count has been stored there, not from
    // the count itself.
    DeviceState::setEqNum(countEnabledBands(table, bandsInUse));
    return countText(status_bar_value.eq_num);
}

QString EqBandList::countText(int count)
{
    return DeviceState::labelText(QStringLiteral("EQ:") + QString::number(count));
}

void EqBandList::resetBand(const BandTable& table, int band)
{
    // Band 0 is accepted, so the preamp gets the whole default band record.
    if (band < 0 || band > BandCount)
        return;
    *table[band] = DefaultBandRecord;
}

void EqBandList::resetAllBands(const BandTable& table)
{
    for (BandRecord* record : table)
        *record = DefaultBandRecord;
}
