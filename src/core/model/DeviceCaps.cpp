/*
 * Interprets the device family's stored tag and the EQ state byte, and combines them with the gain
 * unit and model row into a DeviceCaps value. current() reads the global state at the time of the
 * call. The value keeps copies of the family, state and gain flag, so it does not follow later
 * reports.
 */
#include "core/model/DeviceCaps.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"

namespace {

// The EQ state byte: bit 7 two channels, bit 6 gains in 0.1 dB, bit 0 on.
constexpr int TwoChannelsOff = 128;
constexpr int TwoChannelsOn = 129;
constexpr int TwoChannelsOffTenthDb = 192;
constexpr int TwoChannelsOnTenthDb = 193;
constexpr int FirstTenthDbState = TwoChannelsOffTenthDb;
constexpr int OneChannelOff = 0;

} // namespace

QString DeviceCaps::familyTag(Family family)
{
    // None falls out of the switch and gets the empty text.
    switch (family) {
    case Family::OneChannel:
        return QStringLiteral("QAZWS");
    case Family::TwoChannel:
        return QStringLiteral("ABCD");
    case Family::None:
        break;
    }
    return QString();
}

DeviceCaps::Family DeviceCaps::familyFromTag(const QString& tag)
{
    // None is never tried, so the empty text or any unknown text gives None.
    for (Family f : {Family::OneChannel, Family::TwoChannel}) {
        if (tag == familyTag(f))
            return f;
    }
    return Family::None;
}

DeviceCaps::Family DeviceCaps::familyOfEqState(int state)
{
    return eqStateTwoChannels(state) ? Family::TwoChannel : Family::OneChannel;
}

bool DeviceCaps::eqStateTwoChannels(int state)
{
    return state == TwoChannelsOff || state == TwoChannelsOn || state == TwoChannelsOffTenthDb ||
           state == TwoChannelsOnTenthDb;
}

bool DeviceCaps::eqStateIsOn(int state)
{
    // A two-channel state is on only as 129 or 193. Any other state counts as on unless it is 0,
    // so 1 is on.
    if (eqStateTwoChannels(state))
        return eqStateTwoChannelsOn(state);
    return state != OneChannelOff;
}

bool DeviceCaps::eqStateTwoChannelsOn(int state)
{
    return state == TwoChannelsOn || state == TwoChannelsOnTenthDb;
}

bool DeviceCaps::eqStateTwoChannelsHalfDb(int state)
{
    return state == TwoChannelsOff || state == TwoChannelsOn;
}

bool DeviceCaps::eqStateGivesTenthDb(int state)
{
    // Every state from 192 up counts, including values outside the four named states.
    return state >= FirstTenthDbState;
}

DeviceCaps DeviceCaps::current()
{
    return DeviceCaps(deviceFamily(), status_bar_value.device_eq_status, ::gainInTenthDb,
                      DeviceIdTable::findByName(status_bar_value.device_name));
}

GainUnit DeviceCaps::currentGainUnit()
{
    // Reads the global flag directly, without building a DeviceCaps or looking up the model.
    return ::gainInTenthDb ? GainUnit::TenthDb : GainUnit::HalfDb;
}

DeviceCaps::DeviceCaps(Family family, int eqState, bool gainInTenthDb, const DeviceIdTable::Row* model)
    : m_family(family), m_eqState(eqState), m_tenthDb(gainInTenthDb), m_model(model)
{}
