/*
 * Checks typed names and gathers the names in use that a new or renamed configuration must differ
 * from. The list builders read the local and device stores through namesOf, which turns local
 * names from their stored doubled "&" form into the typed form, so every list and every candidate
 * are compared as typed. Device lists follow the channel family that DeviceCaps reports. An
 * unknown family gives no lists, so unique returns the name unchanged.
 */
#include "core/presets/ConfigNameRules.h"

#include "core/model/ConfigStores.h"

#include <QRegExp>

namespace {

// Names of rows 0 .. count - 1 as typed (a device's are kept so, a local
// one's doubled); the row `skip` reads as empty.
QStringList namesOf(EqConfig* const* store, int count, int capacity, bool local, int skip = -1)
{
    QStringList names;
    // qBound keeps a negative count at zero and never reads rows past the store's capacity.
    count = qBound(0, count, capacity);
    for (int row = 0; row < count; ++row) {
        // A null row or the skipped row gives an empty name instead of dropping out, so a renamed
        // row is never compared with its own name.
        const QString stored = store[row] && row != skip ? store[row]->config_name : QString();
        names << (local ? ConfigNameRules::plain(stored) : stored);
    }
    return names;
}

QStringList localNames(EqConfig* const* store, int count, int skip = -1)
{
    return namesOf(store, count, LocalConfigCapacity, true, skip);
}

QStringList deviceNames(EqConfig* const* store, int count, int skip = -1)
{
    return namesOf(store, count, DeviceConfigCapacity, false, skip);
}

bool oneChannel()
{
    return DeviceCaps::current().oneChannelFamily();
}

bool twoChannels()
{
    return DeviceCaps::current().twoChannelFamily();
}

} // namespace

QString ConfigNameRules::typedNamePattern()
{
    // ")-_" is a range: it takes in the capitals, the digits and most punctuation.
    return QString::fromUtf8("[a-zA-Z0-9`~!@#$%^&！——￥*()-_=+\\[\\]{}|;:'\",.<>?/]*");
}

bool ConfigNameRules::admits(const QString& text)
{
    const QRegExp pattern(typedNamePattern(), Qt::CaseSensitive, QRegExp::RegExp);
    // size() counts UTF-16 units, so a 16-character name fails even when every character is
    // admitted.
    return text.size() <= MaxTypedLength && pattern.exactMatch(text);
}

QString ConfigNameRules::newLocalDefault(int localCount)
{
    return QStringLiteral("Config") + QString::number(localCount);
}

QString ConfigNameRules::importedLocalDefault(int localCount)
{
    return QStringLiteral("Imported") + QString::number(localCount);
}

QString ConfigNameRules::deviceDefault(int deviceCount)
{
    // Unlike the local defaults, the device count is incremented: three device configurations
    // offer "DevConfig4", while three local ones offer "Config3".
    return QStringLiteral("DevConfig") + QString::number(deviceCount + 1);
}

QString ConfigNameRules::unique(const QString& name, const QList<QStringList>& lists)
{
    static const QString suffix = QStringLiteral("(1)");
    QString candidate = name;
    for (const QStringList& names : lists) {
        for (const QString& taken : names) {
            if (candidate != taken)
                continue;
            // Example: "A" against {"A", "A(1)"} matches "A" and becomes "A(1)". The inner rescan
            // then matches "A(1)", giving "A(1)(1)", and the outer scan goes on from "A(1)".
            candidate += suffix;
            for (const QString& again : names) {
                if (candidate == again)
                    candidate += suffix;
            }
        }
    }
    return candidate;
}

QString ConfigNameRules::plain(const QString& stored)
{
    QString text = stored;
    // "R&&B" becomes "R&B"; a single "&" from an older file is left as it is.
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString ConfigNameRules::doubled(const QString& plain)
{
    QString text = plain;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ConfigNameRules::localStoredForm(const QString& typed)
{
    return doubled(typed);
}

QString ConfigNameRules::localLabel(const QString& stored)
{
    // Going through plain first gives one label for either form: "R&B" and "R&&B" both show as
    // "R&&B".
    return doubled(plain(stored));
}

QList<QStringList> ConfigNameRules::forNewLocal()
{
    return {localNames(localConfigs, localConfigCount)};
}

QList<QStringList> ConfigNameRules::forNewDevice()
{
    // With two channels, every slot of both sides is compared, listed or not; one channel compares
    // only the first device_config_count slots.
    if (twoChannels())
        return {deviceNames(deviceConfigs, DeviceConfigCapacity),
                deviceNames(deviceConfigs_R, DeviceConfigCapacity)};
    if (oneChannel())
        return {deviceNames(deviceConfigs, device_config_count)};
    return {};
}

QList<QStringList> ConfigNameRules::forCopyToDevice()
{
    if (twoChannels())
        return {deviceNames(deviceConfigs, DeviceConfigCapacity)};
    return forNewDevice();
}

QList<QStringList> ConfigNameRules::forLocalRename(int row)
{
    // Each side uses its own count, and the same row is left out of both.
    return {localNames(localConfigs, localConfigCount, row),
            localNames(localConfigs_R, localConfigCount_R, row)};
}

QList<QStringList> ConfigNameRules::forDeviceRename(int slot)
{
    if (twoChannels())
        return {deviceNames(deviceConfigs, DeviceConfigCapacity, slot),
                deviceNames(deviceConfigs_R, DeviceConfigCapacity, slot)};
    if (oneChannel())
        return {deviceNames(deviceConfigs, device_config_count, slot)};
    return {};
}
