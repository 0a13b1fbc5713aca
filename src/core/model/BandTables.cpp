/*
 * Owns the current band tables EQ_L and EQ_R, which hold pointers into whichever configuration's
 * records are bound, so edits through them write into that configuration. Start records give the
 * tables something to point at before any configuration is bound. activeBandTable picks which
 * table and channels an edit uses.
 */
#include "core/model/BandTables.h"

#include "core/model/DeviceState.h"
#include "core/model/GainRegister.h"

#include <QString>

BandTable EQ_L{};
BandTable EQ_R{};

namespace {

BandRecord startRecordsL[BandTableSize];
BandRecord startRecordsR[BandTableSize];

void writeStartValues(BandRecord (&records)[BandTableSize], BandTable& table)
{
    // The preamp entry is cleared first so its unused fields are zero, then switched on at -3 dB.
    records[0] = BandRecord{};
    records[0].status = 1;
    records[0].gain = -3.0;
    records[1] = BandRecord{1, FilterPeaking, 20, 3.0, 0.2};
    for (int i = 2; i < BandTableSize; ++i)
        records[i] = DefaultBandRecord;
    for (int i = 0; i < BandTableSize; ++i)
        table[i] = &records[i];
}

} // namespace

void initCurrentBandTables()
{
    writeStartValues(startRecordsL, EQ_L);
    writeStartValues(startRecordsR, EQ_R);
}

BandTable newBandRecords()
{
    BandTable table;
    // Each record is value-initialised: status 0, type 0, frequency 0, and gain and Q 0.0.
    for (BandRecord*& record : table)
        record = new BandRecord{};
    return table;
}

void resetCurrentBandValues()
{
    for (BandTable* table : {&EQ_L, &EQ_R}) {
        // Null entries are skipped, so a table that is not bound yet has nothing to reset.
        if ((*table)[0])
            resetPreampRecord(*(*table)[0]);
        for (int k = 1; k < BandTableSize; ++k) {
            if ((*table)[k])
                *(*table)[k] = DefaultBandRecord;
        }
    }
}

void bindBandTable(BandTable& table, const BandTable& records)
{
    // Only the pointers are copied; the records stay where they are, owned by the configuration.
    for (int i = 0; i < BandTableSize; ++i)
        table[i] = records[i];
}

void bindBandTables(const BandTable& left, const BandTable& right)
{
    bindBandTable(EQ_L, left);
    bindBandTable(EQ_R, right);
}

ActiveBandTable activeBandTable(bool bothChannelsMode, bool rightChannelChecked)
{
    const GainUnit unit = GainRegister::deviceUnit();
    // In "L+R" the right-channel switch is ignored and EQ_L is always used.
    if (bothChannelsMode)
        return {&EQ_L, EditChannels::Both, unit};
    if (rightChannelChecked)
        return {&EQ_R, EditChannels::Second, unit};
    return {&EQ_L, EditChannels::First, unit};
}

bool isBothChannelsMode(const QString& channelModeText)
{
    return channelModeText == QLatin1String("L+R");
}

ActiveBandTable activeBandTable(const QString& channelModeText, bool rightChannelChecked)
{
    return activeBandTable(isBothChannelsMode(channelModeText), rightChannelChecked);
}
