/*
 * Maps a band and a kind of edit to the ordered list of register parameters that the edit writes.
 * Each band from 1 to 11 has a fixed row holding its three knob orders. Type, enable and
 * text-field edits use one shared order for every band. registerOrder picks the list, and the
 * caller turns it into frames.
 */
#include "core/device/BandEditRows.h"

#include <array>

namespace {

// Each order lists channel-1 parameter numbers (1 type, 2 frequency, 3 gain, 4 Q, 5 status), and
// status is always last.
const RegisterOrder TypeFreqStatus{1, 2, 5};
const RegisterOrder FreqTypeStatus{2, 1, 5};
const RegisterOrder TypeGainStatus{1, 3, 5};
const RegisterOrder GainTypeStatus{3, 1, 5};
const RegisterOrder TypeQStatus{1, 4, 5};
const RegisterOrder QTypeStatus{4, 1, 5};
const RegisterOrder AllFive{1, 2, 3, 4, 5};
const RegisterOrder StatusOnly{5};

// Band 1 sends gain and Q first from its knobs, band 2 the frequency first;
// the device takes either order, the table keeps the established one.
const std::array<BandEditRow, 11> rows{{
    {1, TypeFreqStatus, GainTypeStatus, QTypeStatus, false, true},
    {2, FreqTypeStatus, TypeGainStatus, TypeQStatus, false, true},
    {3, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {4, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {5, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {6, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {7, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {8, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {9, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {10, TypeFreqStatus, TypeGainStatus, TypeQStatus, false, true},
    {11, TypeFreqStatus, TypeGainStatus, TypeQStatus, true, false},
}};

} // namespace

const BandEditRow* BandEditRows::row(int band)
{
    if (band < FirstBand || band > LastBand)
        return nullptr;
    // Bands are 1-based and the table is 0-based, so band 11 is rows[10]. The range check keeps
    // the preamp (0) and any other number out.
    return &rows[band - 1];
}

RegisterOrder BandEditRows::registerOrder(int band, BandEditKind kind)
{
    const BandEditRow* r = row(band);
    if (!r)
        return {};
    // Only the knob kinds depend on the band's row. A text edit on band 1 uses TypeFreqStatus even
    // though band 1's gain knob writes GainTypeStatus.
    switch (kind) {
    case BandEditKind::Type:
    case BandEditKind::EnableOn:
        return AllFive;
    case BandEditKind::FrequencyKnob:
        return r->frequencyKnobOrder;
    case BandEditKind::FrequencyText:
        return TypeFreqStatus;
    case BandEditKind::GainKnob:
        return r->gainKnobOrder;
    case BandEditKind::GainText:
        return GainTypeStatus;
    case BandEditKind::QKnob:
        return r->qKnobOrder;
    case BandEditKind::QText:
        return TypeQStatus;
    case BandEditKind::EnableOff:
        return StatusOnly;
    }
    // This is reached only for a kind value that no case lists, and it yields an empty order.
    return {};
}
