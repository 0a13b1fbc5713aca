#pragma once

#include "core/model/BandTables.h"
#include "core/model/DeviceIdTable.h"

#include <QString>

// What the connected device can do: its family, what its EQ state byte says
// and the row of its model. Code asks this value; the family's words and the
// EQ-state numbers are known here only.
class DeviceCaps
{
public:
    enum class Family
    {
        None,       // not announced yet
        OneChannel, // one set of bands per configuration
        TwoChannel, // left and right bands per configuration
    };

    // The words a family is written as in files; None is the empty text.
    static QString familyTag(Family family);
    // The family of stored words, None for any other text (compared exactly).
    static Family familyFromTag(const QString& tag);

    // What an EQ state byte says.
    static Family familyOfEqState(int state);
    static bool eqStateTwoChannels(int state);
    // The equalizer is switched on (a one-channel state is on unless 0).
    static bool eqStateIsOn(int state);
    static bool eqStateTwoChannelsOn(int state);
    // The two-channel states of a device that counts gains in half dB.
    static bool eqStateTwoChannelsHalfDb(int state);
    // The device counts band gains in 0.1 dB from this state on.
    static bool eqStateGivesTenthDb(int state);

    // The connected device as the core knows it now.
    static DeviceCaps current();
    // The gain unit alone: read on every band send, without the model lookup.
    static GainUnit currentGainUnit();

    DeviceCaps(Family family, int eqState, bool gainInTenthDb, const DeviceIdTable::Row* model);

    // The family announced for the device (None before).
    Family family() const { return m_family; }
    bool familyKnown() const { return m_family != Family::None; }
    bool oneChannelFamily() const { return m_family == Family::OneChannel; }
    bool twoChannelFamily() const { return m_family == Family::TwoChannel; }

    // What the last EQ state report says.
    int eqState() const { return m_eqState; }
    bool twoChannels() const { return eqStateTwoChannels(m_eqState); }
    bool twoChannelsOn() const { return eqStateTwoChannelsOn(m_eqState); }
    bool eqOn() const { return eqStateIsOn(m_eqState); }
    // Two channels by the EQ state, or a tenth-dB device (which is taken as one).
    bool twoChannelsOrTenthDb() const { return m_tenthDb || eqStateTwoChannelsHalfDb(m_eqState); }

    // The step the device's band gain registers count in.
    bool gainInTenthDb() const { return m_tenthDb; }
    GainUnit gainUnit() const { return m_tenthDb ? GainUnit::TenthDb : GainUnit::HalfDb; }

    // The model's row (nullptr for a model not in the table).
    const DeviceIdTable::Row* model() const { return m_model; }
    // Stored configurations the model keeps itself; 0 when its family decides.
    int modelSlotLimit() const { return m_model ? m_model->slotLimit : 0; }
    bool localConfigsInactive() const { return m_model && m_model->localConfigsInactive; }

private:
    Family m_family;
    int m_eqState;
    bool m_tenthDb;
    const DeviceIdTable::Row* m_model;
};
