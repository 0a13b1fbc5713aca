#pragma once

#include "core/model/BandRecord.h"

#include <array>

class QString;

constexpr int BandTableSize = 12; // entry 0 the preamp, 1..11 the bands
constexpr int BandCount = 11;

// Twelve references into the records of one configuration; the table owns nothing.
using BandTable = std::array<BandRecord*, BandTableSize>;

// The current band tables: left channel (and the only one in "L+R"), right channel.
extern BandTable EQ_L;
extern BandTable EQ_R;

// Points both tables at their own start records and writes the start values
// into them: preamp on at -3 dB, band 1 on (peaking, 20 Hz, +3 dB, Q 0.2),
// bands 2..11 off at the default band. The start records live as long as the
// process; calling it again rewrites the same records.
void initCurrentBandTables();

// Twelve new records, all fields zero, for a stored configuration. They are
// never freed: whoever keeps the references keeps them for the process life.
BandTable newBandRecords();

// Puts every record both tables refer to back to off: the preamp at 0 dB, the
// bands at the default band (what the tables show when no configuration is left).
void resetCurrentBandValues();

// Copies a configuration's twelve record references into a table.
void bindBandTable(BandTable& table, const BandTable& records);
// Binds EQ_L to the left store's configuration and EQ_R to the right one's.
void bindBandTables(const BandTable& left, const BandTable& right);

// Which channel registers an edit is sent to.
enum class EditChannels
{
    Both,   // "L+R": the left table's values go to channel 1 and channel 2
    First,  // "L/R", left side: channel 1 only
    Second, // "L/R", right side: channel 2 only
};

// The step the device's band gain registers count in.
enum class GainUnit
{
    HalfDb,
    TenthDb,
};

// What an edit works on: the table, the channels it goes to and the gain unit
// its codes are written in. The unit is taken once, with the table, so every
// frame of one edit uses the same one.
struct ActiveBandTable
{
    BandTable* table;
    EditChannels channels;
    GainUnit gainUnit;
};

// The channel-mode rule every editor, refresher and uploader applies. The
// right-channel switch only counts outside "L+R" (it is hidden there). The
// gain unit is the connected device's.
ActiveBandTable activeBandTable(bool bothChannelsMode, bool rightChannelChecked);
// Same, from the channel-mode selector's text; only the exact text "L+R" is both channels.
ActiveBandTable activeBandTable(const QString& channelModeText, bool rightChannelChecked);
bool isBothChannelsMode(const QString& channelModeText);
