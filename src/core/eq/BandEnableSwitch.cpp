/*
 * Applies an enable-box click to the active table's record and writes the matching registers at
 * once. bandClicked sets the status and, when switching on, the type shown in the combo. It then
 * recounts the enabled bands and sends the band's registers in the order BandEditRows gives for
 * enabling or disabling. preampClicked does the same for record 0, on the channels the active
 * table edits.
 */
#include "core/eq/BandEnableSwitch.h"

#include "core/device/BandRegisterRun.h"
#include "core/eq/BandEditor.h"
#include "core/eq/EqBandList.h"
#include "core/model/FilterTypeTable.h"

BandEnableSwitch::BandResult BandEnableSwitch::bandClicked(const ActiveBandTable& active, int band,
                                                           bool checked, int typeIndex, int bandsInUse)
{
    BandRecord& record = BandEditor::record(active, band);
    int captionIndex = -1;
    if (checked) {
        record.status = 1;
        if (const FilterTypeTable::Row* type = FilterTypeTable::atIndex(typeIndex)) {
            record.type = type->code;
            captionIndex = type->centerFrequency ? 0 : 1;
        }
    } else {
        record.status = 0;
    }
    const QString countText = EqBandList::updateEnabledCount(*active.table, bandsInUse);

    RegisterRun run;
    BandRegisterRun::appendBand(
        run, band, record, active.channels,
        BandEditRows::registerOrder(band, checked ? BandEditKind::EnableOn : BandEditKind::EnableOff),
        BandRegisterRun::gainCode(record, active.gainUnit));
    BandRegisterRun::send(run);
    return {captionIndex, !checked, countText};
}

void BandEnableSwitch::preampClicked(const ActiveBandTable& active, bool checked)
{
    BandRecord& preamp = BandEditor::record(active, 0);
    preamp.status = checked ? 1 : 0;
    RegisterRun run;
    // A switched-off preamp sends only its status; the level is sent only while the preamp is on.
    const auto appendChannel = [&run, &preamp](int channel) {
        if (preamp.status == 1)
            BandRegisterRun::appendPreampLevel(run, channel, preamp);
        BandRegisterRun::appendPreampStatus(run, channel, preamp);
    };
    // Both mode writes channels 1 and 2, First only channel 1, and Second only channel 2.
    if (active.channels != EditChannels::Second)
        appendChannel(1);
    if (active.channels != EditChannels::First)
        appendChannel(2);
    BandRegisterRun::send(run);
}
