/*
 * Carries out each band edit: it updates the record of the active table, then builds and sends
 * that band's register frames on the table's channels. Every band send goes through
 * sendBandWithGain. That function appends the record's registers in the order BandEditRows gives
 * for the edit kind, together with a gain code. Text finishes first compare the parsed value with
 * the record, so a value the device already holds is not sent twice. Preamp edits build their
 * frames through preampRun instead.
 */
#include "core/eq/BandEditor.h"

#include "core/eq/BandFieldText.h"
#include "core/eq/EqUpload.h"
#include "core/model/FilterTypeTable.h"
#include "core/model/PresetLock.h"
#include "core/model/ValueEncodings.h"

#include <cmath>

namespace {

// The caller chooses the gain code. Knob and field gain edits on half-dB devices pass a knob
// position here instead of the code derived from the record.
int sendBandWithGain(const ActiveBandTable& active, int band, BandEditKind kind, qint32 gainData)
{
    RegisterRun run;
    BandRegisterRun::appendBand(run, band, BandEditor::record(active, band), active.channels,
                                BandEditRows::registerOrder(band, kind), gainData);
    return BandRegisterRun::send(run);
}

int sendBand(const ActiveBandTable& active, int band, BandEditKind kind)
{
    return sendBandWithGain(active, band, kind,
                            BandRegisterRun::gainCode(BandEditor::record(active, band), active.gainUnit));
}

// Derives every knob and text value from one gain. For example, 2.5 dB gives knob value 50, knob
// position 5 and the text "2.5dB".
BandEditor::GainEntry entryFor(double gain)
{
    return {gain, BandFieldText::gainKnobValue(gain), BandFieldText::gainKnobPosition(gain),
            BandFieldText::gainText(gain)};
}

} // namespace

int BandEditor::importFilters(const FilterTextFile::Reading& reading, const QVector<BandTable*>& targets,
                              GainUnit unit)
{
    // Shown, drawn, exported and played alike: the device's step, as for a typed gain.
    const FilterTextFile::GainRule step =
        unit == GainUnit::TenthDb ? [](double db) { return BandFieldText::deviceStepGain(db, true); }
                                  : [](double db) { return BandFieldText::deviceStepGain(db, false); };
    return FilterTextFile::apply(reading, targets, step);
}

int BandEditor::sendSwitchedOffFilters(const FilterTextFile::Reading& reading, const ActiveBandTable& active)
{
    // All five registers of a band are sent whatever the edit kind, because the file filled the
    // whole band.
    static const RegisterOrder allFive{1, 2, 3, 4, 5};
    RegisterRun run;
    // Filter i of the reading is band i+1. The loop stops at whichever ends first, the reading or
    // BandCount, and only filters with status 0 are sent.
    for (int band = 1; band <= int(reading.filters.size()) && band <= BandCount; ++band) {
        if (reading.filters.at(band - 1).status != 0)
            continue;
        const BandRecord& r = record(active, band);
        BandRegisterRun::appendBand(run, band, r, active.channels, allFive,
                                    BandRegisterRun::gainCode(r, active.gainUnit));
    }
    // A reading with no status-0 filter sends nothing and returns 0.
    return run.isEmpty() ? 0 : BandRegisterRun::send(run);
}

// Index 0 is the preamp record and 1..BandCount are the bands. Callers must pass an index the
// table holds.
BandRecord& BandEditor::record(const ActiveBandTable& active, int index)
{
    return *(*active.table)[index];
}

QString BandEditor::frequencyKnobChanged(const ActiveBandTable& active, int band, int position)
{
    const int hz = indexToFreq(position);
    record(active, band).center_frequency = hz;
    sendBand(active, band, BandEditKind::FrequencyKnob);
    return BandFieldText::frequencyText(hz);
}

BandEditor::FieldResult BandEditor::frequencyTextFinished(const ActiveBandTable& active, int band,
                                                          const QString& text)
{
    bool isNumber = false;
    const int hz = BandFieldText::parseFrequency(text, &isNumber);
    // A text that is not a number restores the field and knob from the stored frequency and sends
    // nothing.
    if (!isNumber)
        return {BandFieldText::frequencyText(record(active, band).center_frequency),
                freqToIndex(record(active, band).center_frequency)};
    // A field finishes again when it loses the focus: what the device has already is not sent again.
    if (record(active, band).center_frequency != hz) {
        record(active, band).center_frequency = hz;
        sendBand(active, band, BandEditKind::FrequencyText);
    }
    return {BandFieldText::frequencyText(hz), freqToIndex(hz)};
}

QString BandEditor::gainKnobChanged(const ActiveBandTable& active, int band, int knobValue, bool fromField)
{
    // Knob values are ten times a half-dB position. For example, knobValue 50 gives position 5.0
    // and gain 2.5 dB.
    const double position = knobValue / 10.0;
    const double gain = BandFieldText::knobGain(knobValue);
    BandRecord& r = record(active, band);
    // Only a call from the field skips an unchanged gain. A direct knob move always sends.
    if (fromField && r.gain == BandFieldText::roundedGain(gain))
        return BandFieldText::gainText(gain);
    r.gain = BandFieldText::roundedGain(gain);
    // Half-dB devices take the knob position itself; tenth-dB ones the stored gain.
    const qint32 gainData = active.gainUnit == GainUnit::TenthDb
                                ? BandRegisterRun::gainCode(r, GainUnit::TenthDb)
                                : qint32(std::trunc(position));
    sendBandWithGain(active, band, BandEditKind::GainKnob, gainData);
    return BandFieldText::gainText(gain);
}

BandEditor::GainEntry BandEditor::gainEntry(GainUnit unit, const QString& text)
{
    // Store, show and send the step the device holds, so the screen and the device agree.
    bool isNumber = false;
    // parseGain limits the typed value to -12..12. It is then snapped to the device step before
    // the knob values are derived, so a non-number still yields an entry for 0 dB with isNumber
    // false.
    GainEntry entry = entryFor(
        BandFieldText::deviceStepGain(BandFieldText::parseGain(text, &isNumber), unit == GainUnit::TenthDb));
    entry.isNumber = isNumber;
    return entry;
}

QString BandEditor::shownGainText(const ActiveBandTable& active, int index)
{
    return BandFieldText::gainText(record(active, index).gain);
}

void BandEditor::gainTextFinished(const ActiveBandTable& active, int band, const GainEntry& entry)
{
    BandRecord& r = record(active, band);
    // The knob's own edit has sent this gain already, or an earlier finish did.
    if (r.gain == entry.gain)
        return;
    r.gain = entry.gain;
    // On half-dB devices the register takes the entry's knob position, the same kind of value a
    // knob edit sends.
    const qint32 gainData = active.gainUnit == GainUnit::TenthDb
                                ? BandRegisterRun::gainCode(r, GainUnit::TenthDb)
                                : entry.knobPosition;
    sendBandWithGain(active, band, BandEditKind::GainText, gainData);
}

QString BandEditor::qKnobChanged(const ActiveBandTable& active, int band, int position)
{
    // The knob selects a register code through indexToQ; the record stores the decoded Q.
    const double q = decodeQRegister(indexToQ(position));
    record(active, band).q = q;
    sendBand(active, band, BandEditKind::QKnob);
    return BandFieldText::qText(q);
}

BandEditor::FieldResult BandEditor::qTextFinished(const ActiveBandTable& active, int band,
                                                  const QString& text)
{
    bool isNumber = false;
    const int code = BandFieldText::parseQCode(text, &isNumber);
    if (!isNumber) {
        const double shown = record(active, band).q;
        // A text that is not a number shows the stored Q and places the knob at that Q's
        // re-encoded code.
        return {BandFieldText::qText(shown), qToIndex(encodeQRegister(shown))};
    }
    const double q = decodeQRegister(code);
    // The comparison is on the decoded Q, so typing the stored value again sends nothing.
    if (record(active, band).q != q) {
        record(active, band).q = q;
        sendBand(active, band, BandEditKind::QText);
    }
    return {BandFieldText::qText(q), qToIndex(code)};
}

BandEditor::TypeRowStep BandEditor::chooseType(const ActiveBandTable& active, int band, int index)
{
    TypeRowStep step;
    const BandEditRow* row = BandEditRows::row(band);
    // If either lookup fails, the default step is returned: touchesRow is false and no type is
    // stored.
    const FilterTypeTable::Row* type = FilterTypeTable::atIndex(index);
    if (!row || !type)
        return step;
    record(active, band).type = type->code;

    const int captionIndex = type->centerFrequency ? 0 : 1;
    if (row->reducedTypeSlot) {
        // The last row's slot adapts its row to peaking and to the types
        // without gain only; after any other type it stays as it was.
        if (type->code != FilterPeaking && type->usesGain)
            return step;
        step.touchesRow = true;
        step.captionIndex = captionIndex;
        step.gainKnobEnabled = type->usesGain;
        step.gainFieldEnabled = type->usesGain;
        return step;
    }

    step.touchesRow = true;
    step.captionIndex = captionIndex;
    if (!type->usesGain) {
        step.gainKnobEnabled = false;
        step.gainFieldEnabled = false;
        step.look = GainLook::Inactive;
        step.resetGainKnob = true;
    } else {
        step.gainKnobEnabled = true;
        // A type with gain always enables the knob, but enables the field only while no preset
        // lock is set.
        step.gainFieldEnabled = !isPresetLocked();
        step.look = GainLook::Active;
    }
    return step;
}

int BandEditor::sendType(const ActiveBandTable& active, int band, int index)
{
    // These are the same checks as chooseType, so an index without an entry sends no frame and
    // returns 0.
    if (!BandEditRows::row(band) || !FilterTypeTable::atIndex(index))
        return 0;
    return sendBand(active, band, BandEditKind::Type);
}

QString BandEditor::preampKnobChanged(const ActiveBandTable& active, int knobValue, bool fromField)
{
    const double gain = BandFieldText::knobGain(knobValue);
    if (fromField && record(active, 0).gain == BandFieldText::roundedGain(gain))
        return BandFieldText::gainText(gain); // set again from its field: nothing new
    record(active, 0).gain = BandFieldText::roundedGain(gain);
    // fromField is false here, so preampRun's check for a switched-off left preamp does not apply
    // to knob moves.
    BandRegisterRun::send(preampRun(active.channels, false));
    return BandFieldText::gainText(gain);
}

BandEditor::GainEntry BandEditor::preampEntry(const QString& text)
{
    // The preamp register holds 0.1 dB steps on every device.
    bool isNumber = false;
    // A typed preamp is rounded to 0.1 dB whatever the band gain unit, after parseGain has limited
    // it to -12..12.
    GainEntry entry = entryFor(BandFieldText::roundedGain(BandFieldText::parseGain(text, &isNumber)));
    entry.isNumber = isNumber;
    return entry;
}

void BandEditor::preampTextFinished(const ActiveBandTable& active, const GainEntry& entry)
{
    if (record(active, 0).gain == entry.gain)
        return; // the knob's edit sent it already
    record(active, 0).gain = entry.gain;
    BandRegisterRun::send(preampRun(active.channels, true));
}

RegisterRun BandEditor::preampRun(EditChannels channels, bool fromField)
{
    // The frames are built from EQ_L and EQ_R directly, not from the active table's records.
    const BandRecord& left = *EQ_L[0];
    const BandRecord& right = *EQ_R[0];
    const bool otherChannel = EqUpload::twoChannelEqOn();
    RegisterRun run;
    auto appendChannel = [&run](int channel, const BandRecord& preamp) {
        BandRegisterRun::appendPreampLevel(run, channel, preamp);
        BandRegisterRun::appendPreampStatus(run, channel, preamp);
    };
    // Channel 1 takes the left record and channel 2 the right; in Both mode, both channels take
    // the left preamp.
    switch (channels) {
    case EditChannels::Both:
        appendChannel(1, left);
        appendChannel(2, left);
        break;
    case EditChannels::Second:
        if (otherChannel)
            appendChannel(1, left);
        appendChannel(2, right);
        break;
    case EditChannels::First:
        // A field finish on the left side while the left preamp is off returns an empty run.
        if (fromField && left.status != 1)
            break;
        appendChannel(1, left);
        if (otherChannel)
            appendChannel(2, right);
        break;
    }
    return run;
}
