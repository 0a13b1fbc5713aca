/*
 * Holds the band panel's shared row counters and decides which bands of a table keep a row shown,
 * and whether the device's format locks the panel. bandsInUseFor walks bands 1..11 through
 * bandCountsAsUsed, which screens each record with isBlankBand before its band-specific rule.
 */
#include "core/eq/BandPanelRules.h"

#include <QString>
#include <QStringList>

int bandsInUse = MinBandsInUse;
int refreshCheckedCount = 0;
int removedBand = 0;

void setBandsInUse(int rows)
{
    bandsInUse = rows;
}

void setRefreshCheckedCount(int count)
{
    refreshCheckedCount = count;
}

void setRemovedBand(int band)
{
    removedBand = band;
}

bool isBlankBand(const BandRecord& band)
{
    return band.status != 1 && band.type == DefaultBandRecord.type &&
           band.center_frequency == DefaultBandRecord.center_frequency &&
           band.gain == DefaultBandRecord.gain && band.q == DefaultBandRecord.q;
}

bool bandCountsAsUsed(int band, const BandRecord& record)
{
    // Band 11 and anything outside 1..10 never count. A record that is not status 1 and sits at
    // the default values is blank, so it drops out here whatever its band number.
    if (band >= 11 || band < 1 || isBlankBand(record))
        return false;
    // Bands 1 and 2 count by status alone: status 1 at the default values counts, status 0 with a
    // changed gain does not.
    if (band <= 2)
        return record.status != 0;
    // Bands 3..10 count only when a filter value differs, so a switched-on flat band such as
    // FreeBandRecord does not count.
    return record.type != DefaultBandRecord.type ||
           record.center_frequency != DefaultBandRecord.center_frequency ||
           !(record.gain == DefaultBandRecord.gain) || !(record.q == DefaultBandRecord.q);
}

int bandsInUseFor(const BandTable& table)
{
    int inUse = 0;
    // Example: if bands 1 and 5 count, the result is 5; if no band counts, it is 2. Entries 1..11
    // are all dereferenced, so the table must be fully bound.
    for (int band = 1; band <= BandCount; ++band) {
        if (bandCountsAsUsed(band, *table[band]))
            inUse = band;
    }
    return qMax(inUse, MinBandsInUse);
}

bool isLockedFormat(const QString& audioCode, const QString& samplingRate)
{
    static const QStringList unlocked{QStringLiteral("44.1kHz"),  QStringLiteral("48kHz"),
                                      QStringLiteral("88.2kHz"),  QStringLiteral("96kHz"),
                                      QStringLiteral("176.4kHz"), QStringLiteral("192kHz"),
                                      QStringLiteral("Sample"),   QStringLiteral("采样率")};
    // Example: PCM at "48kHz" is open, PCM at "384kHz" is locked, and any rate with "DSD" is
    // locked.
    return audioCode == QLatin1String("DSD") || !unlocked.contains(samplingRate);
}
