/*
 * Builds the entries of the device configuration list from the left device store and tells how
 * many device configurations fit. build lists device_config_num slots, limited by listedCount. It
 * writes each entry's final name back to the left store, and for two channels to the right one, so
 * later compares and renames see the names the list shows. slotLimit applies the same family
 * rules, except that a model's own slot count comes first when configurations are named.
 */
#include "core/presets/DeviceConfigList.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ConfigNameRules.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int OneChannelListed = 5;

bool oneChannel()
{
    return DeviceCaps::current().oneChannelFamily();
}

bool twoChannels()
{
    return DeviceCaps::current().twoChannelFamily();
}

} // namespace

int DeviceConfigList::listedCount(int reported)
{
    int limit = 0;
    if (oneChannel())
        limit = OneChannelListed;
    else if (twoChannels())
        limit = deviceConfigSupported ? DeviceConfigCapacity : FactoryFirstSlot;
    // Example: two channels without named configurations are limited to 5, so a reported 8 lists 5
    // and warns; a negative count lists none.
    const int listed = std::clamp(reported, 0, limit);
    if (listed != reported)
        qWarning() << "device reports" << reported << "configurations; listing" << listed;
    return listed;
}

QVector<DeviceConfigList::Entry> DeviceConfigList::build()
{
    QVector<Entry> entries;
    QStringList listed;
    const int count = listedCount(device_config_num);
    for (int slot = 0; slot < count; ++slot) {
        EqConfig* config = deviceConfigs[slot];
        if (!config)
            continue;
        Entry e;
        e.slot = slot;
        e.checked = slot == currentDeviceConfig;
        QString name = config->config_name;
        const QString shown = name;
        // The name is compared with those already written: two slots named "Rock" list as "Rock"
        // and "Rock(1)".
        if (listed.contains(name))
            name += QStringLiteral("(1)");
        if (deviceConfigSupported) {
            // The label is made before "&&" is collapsed, so only the tool tip and the stored name
            // get the single "&".
            e.label = namedLabel(slot, name);
            e.fit = true;
            name.replace(QStringLiteral("&&"), QStringLiteral("&"));
            e.toolTip = name;
        } else {
            // The label keeps the name as the device sent it.
            e.label = shown;
        }
        // listed collects these final names, so later slots are compared with the suffixed,
        // collapsed forms.
        config->config_name = name;
        if (EqConfig* right = deviceConfigs_R[slot]; right && twoChannels())
            right->config_name = name;
        listed << name;
        entries << e;
    }
    return entries;
}

QVector<DeviceConfigList::Entry> DeviceConfigList::buildFactory()
{
    QVector<Entry> entries;
    // Slots 5 through 9 are listed whatever count the device reports; a null record gives an empty
    // label.
    for (int slot = FactoryFirstSlot; slot < FactoryFirstSlot + FactorySlots; ++slot) {
        Entry e;
        e.slot = slot;
        e.label = deviceConfigs[slot] ? deviceConfigs[slot]->config_name : QString();
        e.checked = slot == currentDeviceConfig;
        entries << e;
    }
    return entries;
}

QString DeviceConfigList::namedLabel(int slot, const QString& name)
{
    return QStringLiteral("EQ") + QString::number(slot + 1) + QLatin1Char(':') + name;
}

QString DeviceConfigList::radioName(int slot)
{
    return QStringLiteral("RadioButton_") + QString::number(RadioNumberBase + slot);
}

bool DeviceConfigList::threeSlotModel()
{
    return DeviceCaps::current().modelSlotLimit() > 0;
}

bool DeviceConfigList::limitReached()
{
    return device_config_count >= slotLimit();
}

int DeviceConfigList::slotLimit()
{
    const int modelSlots = DeviceCaps::current().modelSlotLimit();
    if (deviceConfigSupported && modelSlots > 0)
        return modelSlots;
    if (twoChannels())
        return deviceConfigSupported ? DeviceConfigCapacity : FactoryFirstSlot;
    if (oneChannel())
        return OneChannelListed;
    return 0;
}

QString DeviceConfigList::renameSlot(int slot, const QString& typed)
{
    // An empty typed name or an unknown family changes nothing. Otherwise each non-null store of
    // the slot gets the same unique name.
    if ((!oneChannel() && !twoChannels()) || slot < 0 || slot >= DeviceConfigCapacity || typed.isEmpty())
        return QString();
    const QString name = ConfigNameRules::unique(typed, ConfigNameRules::forDeviceRename(slot));
    for (EqConfig* config : {deviceConfigs[slot], deviceConfigs_R[slot]}) {
        if (config)
            config->config_name = name;
    }
    return name;
}
