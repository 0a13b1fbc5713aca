#pragma once

#include <QString>
#include <QVector>

// The "User Config" list as the device's stored configurations make it: which
// slots are listed, each radio's label, tool tip and object name, and which
// one is checked. The names in the device store are written back as the list
// shows them. The sidebar fits the labels to their width and places the radios.
class DeviceConfigList
{
public:
    static constexpr int LabelWidth = 185; // pixels a named configuration's label may take
    static constexpr int FactoryFirstSlot = 5;
    static constexpr int FactorySlots = 5;
    static constexpr int RadioNumberBase = 100;

    struct Entry
    {
        int slot = 0;
        QString label; // to be fitted when `fit`, then shown with its "&" doubled
        bool fit = false;
        QString toolTip; // empty: none
        bool checked = false;
    };

    // How many slots of a reported count are listed: the count limited to the
    // slots the family's layout holds (five for one channel; ten for two, five
    // when the device also sends factory presets into slots 5..9; none for an
    // unknown family).
    static int listedCount(int reported);

    // The entries of slots 0 .. listedCount(device_config_num) - 1 from the left
    // device store. A name already listed gets "(1)" once; with named
    // configurations "&&" in a stored name becomes "&". Both changes are
    // written back to the store's names.
    static QVector<Entry> build();

    // The factory presets of slots 5..9: their names, no tool tip, no fitting.
    static QVector<Entry> buildFactory();

    // "EQ" + (slot + 1) + ":" + name.
    static QString namedLabel(int slot, const QString& name);
    // "RadioButton_" + (100 + slot).
    static QString radioName(int slot);

    // How many device configurations the device can keep: 3 on the three-slot
    // models with named configurations, 5 for one channel, 10 for two with
    // named configurations and 5 without; 0 while the family is unknown.
    static int slotLimit();
    // No room for another device configuration: as many are listed as the
    // device keeps (also when several editors were opened below the limit).
    static bool limitReached();
    // A model that keeps its own number of user slots (three), overwritten
    // through the chooser.
    static bool threeSlotModel();

    // Gives device slot `slot` the name as typed, made unique among the
    // family's other device names, in both stores (single "&", as the device
    // gets it). Returns that name; empty (nothing changed) while the family
    // is unknown or for a slot outside the stores.
    static QString renameSlot(int slot, const QString& typed);
};
