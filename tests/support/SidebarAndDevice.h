#pragma once

// The sidebar's configurations next to the emulated device's: a device set up
// with named configurations, local configuration files, the name editors
// open in the sidebar, and a check that the device keeps exactly the device
// configurations the sidebar lists (names, preamps, bands).

#include "EmulatedDevice.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigBlock.h"
#include "core/presets/DeviceConfigList.h"
#include "gui/sidebar/CustomRadioButtonDevice.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/CustomLineEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace SidebarAndDevice {

// Stored configurations named `names`, each the device's default for its slot
// with band 1 at 100 Hz times the slot number plus one.
inline void setUpDevice(kvemu::Model model, const QStringList& names, int current, uint32_t mask = 0)
{
    kvemu::EmulatedDevice& emu = kvemu::EmulatedDevice::instance();
    emu.setModel(model);
    emu.setUserSlots(std::max(emu.userSlots(), int(names.size())));
    std::vector<std::vector<uint32_t>> blocks;
    for (int i = 0; i < names.size(); ++i) {
        kvemu::ConfigBlock c = kvemu::EmulatedDevice::defaultStoredConfig(i, emu.tenthDb());
        c.name = names.at(i).toStdString();
        c.bands[0][0].frequency = 100 * (i + 1);
        c.bands[1][0].frequency = 100 * (i + 1) + 50;
        blocks.push_back(c.toWords(emu.twoChannel()));
    }
    emu.setStoredConfigs(blocks);
    emu.setCurrentConfig(current);
    emu.setLrMask(mask);
}

// A local configuration file of `names` (as stored); row i has band 1 on at
// 1000 + i Hz, gain i dB, and the preamp at -i dB.
inline QByteArray localFile(const QStringList& names)
{
    QJsonArray array;
    for (int i = 0; i < names.size(); ++i) {
        QJsonObject o;
        o.insert("index", i);
        o.insert("config_name", names.at(i));
        o.insert("eq_gain", QStringLiteral("1 -%1").arg(i));
        o.insert("eq_1", QStringLiteral("1 1 %1 %2 0.7").arg(1000 + i).arg(i));
        for (int b = 2; b <= 11; ++b)
            o.insert(QStringLiteral("eq_%1").arg(b), QStringLiteral("0 1 632 0 0.707"));
        array.append(o);
    }
    return QJsonDocument(array).toJson();
}

// A local configuration file of `count` rows named c0, c1, ..., each with the
// preamp at -3 dB and band 1 on at 1000 Hz, 1 dB.
inline QByteArray namedLocalFile(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        QJsonObject o;
        o.insert("index", i);
        o.insert("config_name", QStringLiteral("c%1").arg(i));
        o.insert("eq_gain", QStringLiteral("1 -3"));
        o.insert("eq_1", QStringLiteral("1 1 1000 1 0.707"));
        array.append(o);
    }
    return QJsonDocument(array).toJson();
}

// count local configurations as an "L/R" pair of files: `right` gives the
// right channel's file, whose preamp and first band differ from the left's.
inline QByteArray lrLocalFile(int count, bool right)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        QJsonObject o;
        o.insert("index", i);
        o.insert("config_name", QStringLiteral("c%1").arg(i));
        o.insert("eq_gain", right ? QStringLiteral("1 -6") : QStringLiteral("1 -3"));
        o.insert("eq_1", right ? QStringLiteral("1 4 2000 2 1") : QStringLiteral("1 1 1000 -3 0.707"));
        array.append(o);
    }
    return QJsonDocument(array).toJson();
}

inline QStringList namesIn(const QByteArray& bytes)
{
    QStringList names;
    for (const QJsonValue& v : QJsonDocument::fromJson(bytes).array())
        names << v.toObject().value("config_name").toString();
    return names;
}

inline void rightClick(QWidget* widget)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// The name editors open in a section's list (verticalLayout or verticalLayout_2).
inline QList<CustomLineEdit*> editorsIn(QVBoxLayout* list)
{
    QList<CustomLineEdit*> editors;
    for (int i = 0; i < list->count(); ++i) {
        if (auto* editor = qobject_cast<CustomLineEdit*>(list->itemAt(i)->widget()))
            editors << editor;
    }
    return editors;
}

// The block the host's stores make of device slot `slot` (name cut at 15 bytes).
inline kvemu::ConfigBlock hostBlock(int slot, bool twoChannel)
{
    DeviceConfigBlock::build(deviceConfigs[slot]->config_name, DeviceConfigBlock::NewNameBytes,
                             *deviceConfigs[slot], *deviceConfigs_R[slot]);
    const QVector<quint32> words = DeviceConfigBlock::words();
    return kvemu::ConfigBlock::fromWords(std::vector<uint32_t>(words.begin(), words.end()), twoChannel);
}

// Every difference between the device configurations the sidebar lists (its
// radios, their texts and the stores behind them) and those the device keeps;
// empty when they agree. Bands 1..10 and the preamps are compared (band 11 is
// never read back); a band or preamp that is off only by its switch, as the
// device plays nothing of it.
inline QString differences(Workspace* sidebar)
{
    const kvemu::EmulatedDevice& emu = kvemu::EmulatedDevice::instance();
    const bool two = emu.twoChannel();
    const auto stored = emu.storedConfigs();
    QStringList diffs;
    const QList<CustomRadioButtonDevice*> radios = sidebar->deviceRadios();
    if (int(stored.size()) != radios.size())
        diffs << QStringLiteral("the device keeps %1, the sidebar lists %2")
                     .arg(stored.size())
                     .arg(radios.size());
    if (device_config_count != radios.size())
        diffs << QStringLiteral("count %1 for %2 radios").arg(device_config_count).arg(radios.size());
    for (CustomRadioButtonDevice* radio : radios) {
        const int slot = CustomRadioButtonDevice::slotOf(radio);
        const QString at = QStringLiteral("slot %1: ").arg(slot);
        if (slot < 0 || slot >= int(stored.size())) {
            diffs << at + QStringLiteral("not on the device");
            continue;
        }
        const QString name = deviceConfigs[slot]->config_name;
        const QString label = radio->named ? DeviceConfigList::namedLabel(slot, name) : name;
        const QString shown = radio->text();
        if (!shown.contains(QChar(0x2026)) && shown != ConfigNameRules::doubled(label))
            diffs << at + QStringLiteral("radio shows %1 for %2").arg(shown, name);
        const kvemu::ConfigBlock device = kvemu::ConfigBlock::fromWords(stored[size_t(slot)], two);
        const kvemu::ConfigBlock host = hostBlock(slot, two);
        if (device.name != host.name)
            diffs << at + QStringLiteral("name %1 on the device, %2 listed")
                              .arg(QString::fromStdString(device.name), QString::fromStdString(host.name));
        for (int ch = 0; ch < (two ? 2 : 1); ++ch) {
            const QString side = ch == 0 ? QStringLiteral("left ") : QStringLiteral("right ");
            if (device.preampStatus[ch] != host.preampStatus[ch] ||
                (host.preampStatus[ch] != 0 && device.preampCode[ch] != host.preampCode[ch]))
                diffs << at + side + QStringLiteral("preamp");
            for (int b = 0; b < 10; ++b) {
                const kvemu::BlockBand& d = device.bands[ch][b];
                const kvemu::BlockBand& h = host.bands[ch][b];
                if (d.status != h.status || (h.status != 0 && !(d == h)))
                    diffs << at + side + QStringLiteral("band %1").arg(b + 1);
            }
        }
    }
    return diffs.join(QStringLiteral("; "));
}

} // namespace SidebarAndDevice
