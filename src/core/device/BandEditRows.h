#pragma once

#include <QVector>

// The editing facts of each band row: which registers each kind of edit writes
// and in which order, and where a band's slot behaves differently. The widgets
// and slots of a row are the window's business (its band row table, which
// hands this row out with the widgets); this table holds only what the edit
// routines need, keyed by the same band number (0 the preamp, 1..11 the bands).
enum class BandEditKind
{
    Type,          // type combo: all five registers
    FrequencyKnob, // frequency knob
    FrequencyText, // frequency field
    GainKnob,      // gain knob
    GainText,      // gain field
    QKnob,         // Q knob
    QText,         // Q field
    EnableOn,      // enable box ticked: all five registers
    EnableOff,     // enable box cleared: status only
};

// Channel-1 parameter numbers (1 type, 2 frequency, 3 gain, 4 Q, 5 status);
// channel 2 uses the same order plus 5.
using RegisterOrder = QVector<int>;

struct BandEditRow
{
    int band;
    RegisterOrder frequencyKnobOrder;
    RegisterOrder gainKnobOrder;
    RegisterOrder qKnobOrder;
    // Band 11's type slot only flips the caption and the gain widgets' enabled
    // state for peaking and the pass types; it sets no colours, leaves the gain
    // alone and does not ask the preset lock.
    bool reducedTypeSlot;
    // The bulk refreshes and uploads call the type slot directly (bands 1..10);
    // band 11's runs only when its combo's index changes.
    bool typeSlotCalledByRefresh;
};

class BandEditRows
{
public:
    static constexpr int FirstBand = 1;
    static constexpr int LastBand = 11;

    // Row of band 1..11; nullptr for any other number.
    static const BandEditRow* row(int band);
    // Register order of one kind of edit on a band; empty for a band outside 1..11.
    static RegisterOrder registerOrder(int band, BandEditKind kind);
};
