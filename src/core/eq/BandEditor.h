#pragma once

#include "core/curves/FilterTextFile.h"
#include "core/device/BandRegisterRun.h"
#include "core/model/BandTables.h"

#include <QString>

// One routine per kind of band edit: the change to the record of the active
// table and the register frames for the channel side, written at once while
// sending is allowed. The main window's slots pass the active table (from the
// channel-mode selector and the right-channel switch), show what comes back,
// name the edited band and then redraw the chart, so the redraw shows it.
//
// Where a slot moves a knob through the knob's emitting setter, the knob's own
// slot (and its frames) runs inside that call, before the slot goes on:
//   gain field:   e = gainEntry(unit, text); knob.setValue(e.knobValue) (its edit
//                 run with fromField); field text e.text; knob.Line_setValue(e.knobPosition);
//                 gainTextFinished(e)
//   preamp field: the same with preampEntry and preampTextFinished
//   type combo:   s = chooseType(index); apply s to the row (s.resetGainKnob:
//                 gain knob setValue(0)); sendType(index)
class BandEditor
{
public:
    // Knob values and texts a field edit leaves for its widgets. A text that
    // is not a number changes nothing and sends nothing: the result then
    // shows the record's value again.
    struct FieldResult
    {
        QString text;     // the field's new text
        int knobPosition; // for the knob's silent setter
    };

    // A typed gain or preamp level, read and limited.
    struct GainEntry
    {
        double gain;          // what the field stores (-12..12)
        int knobValue;        // argument of the knob's emitting setter (gain x 20, truncated)
        int knobPosition;     // argument of the knob's silent setter (gain x 2, truncated)
        QString text;         // the field's new text
        bool isNumber = true; // false: the field shows its value again, nothing else happens
    };

    // What the type slot does to its row's widgets.
    enum class GainLook
    {
        Unchanged,
        Active,   // light text and knob colour
        Inactive, // grey text and knob colour
    };
    struct TypeRowStep
    {
        bool touchesRow = false; // false: leave every widget of the row as it is
        int captionIndex = -1;   // frequency caption: 0 centre, 1 corner
        bool gainKnobEnabled = true;
        bool gainFieldEnabled = true;
        GainLook look = GainLook::Unchanged;
        bool resetGainKnob = false; // move the gain knob to 0 through its emitting setter
    };

    // Frequency knob at `position` (-1..100): stores the table frequency.
    // Returns the field text.
    static QString frequencyKnobChanged(const ActiveBandTable& active, int band, int position);
    // Frequency field finished with `text`.
    static FieldResult frequencyTextFinished(const ActiveBandTable& active, int band, const QString& text);

    // Gain knob notified `knobValue` (gain x 20): stores the rounded gain it
    // shows and sends it, also when the record has it already (a pass type
    // setting the knob to 0). `fromField`: the knob was set by its field's
    // finish, which comes twice for one typed value (Return, then the focus
    // leaving); a gain the record has already is then not sent again.
    // Returns the field text.
    static QString gainKnobChanged(const ActiveBandTable& active, int band, int knobValue,
                                   bool fromField = false);
    // A typed band gain, at the nearest step of `unit`.
    static GainEntry gainEntry(GainUnit unit, const QString& text);
    // The gain text a field shows for a record (index 0 the preamp): what a
    // field goes back to when its text is not a number.
    static QString shownGainText(const ActiveBandTable& active, int index);
    // The field's own step, after the knob's emitting setter has run the knob
    // edit: stores the typed gain and sends gain, type, status.
    static void gainTextFinished(const ActiveBandTable& active, int band, const GainEntry& entry);

    // Q knob at `position` (-1..45). Returns the field text.
    static QString qKnobChanged(const ActiveBandTable& active, int band, int position);
    static FieldResult qTextFinished(const ActiveBandTable& active, int band, const QString& text);

    // Type combo at `index` (the entry of FilterTypeTable). Stores the type
    // when the index has an entry (an index of -1, no entry, stores nothing)
    // and says what the row shows. The gain knob reset of a type without gain
    // runs before the type's frames.
    static TypeRowStep chooseType(const ActiveBandTable& active, int band, int index);
    // The type's five registers per side; nothing for an index without an entry.
    static int sendType(const ActiveBandTable& active, int band, int index);

    // Preamp knob notified `knobValue`; `fromField` as for the gain knob.
    // Returns the field text.
    static QString preampKnobChanged(const ActiveBandTable& active, int knobValue, bool fromField = false);
    // A typed preamp level; stored rounded to 0.1 dB.
    static GainEntry preampEntry(const QString& text);
    // The field's own step, after the knob's emitting setter has run the knob edit.
    static void preampTextFinished(const ActiveBandTable& active, const GainEntry& entry);

    // Preamp frames: in "L+R" both channels from the left preamp; otherwise
    // the side's channel, and the other channel's own values while the device
    // runs a two-channel equalizer. A field edit on the left side sends
    // nothing while the left preamp is off.
    static RegisterRun preampRun(EditChannels channels, bool fromField);

    // A filter file's reading written into the target tables by the typed
    // values' rules: band gains at the step the device holds. Returns the
    // number of filters written (0: nothing changed).
    static int importFilters(const FilterTextFile::Reading& reading, const QVector<BandTable*>& targets,
                             GainUnit unit);
    // Every register of the bands a reading's OFF lines filled, on the
    // channels of the active table, so the device holds their values too.
    // Returns the number of frames written.
    static int sendSwitchedOffFilters(const FilterTextFile::Reading& reading, const ActiveBandTable& active);

    static BandRecord& record(const ActiveBandTable& active, int index);
};
