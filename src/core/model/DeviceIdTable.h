#pragma once

#include <QString>

#include <cstdint>

// The models the program knows by the identifier in their identification
// report, with what each can do. A new model is one row here; code asks its
// capabilities through DeviceCaps.
class DeviceIdTable
{
public:
    // How a row decides configuration support.
    enum class Support
    {
        Always,         // supported
        Never,          // not supported, announces nothing itself
        NeverAnnounces, // not supported: the unsupported branch announces what waits
        AtLeast,        // supported when the firmware is at least the threshold
        Above,          // supported when the firmware is above the threshold
    };

    // What the identification does with an upload that waits for it.
    enum class Announce
    {
        IfPending, // announce the stored configurations when one waits
        Always,    // announce the stored configurations on every report
        Never,     // the model's uploads announce themselves
    };

    struct Row
    {
        std::uint32_t id;
        const char* name;
        Support support;
        double threshold; // firmware version, for AtLeast and Above
        Announce announce;
        int slotLimit;             // stored configurations it keeps; 0: as many as its family
        bool uploadsInTenthDb;     // a pending upload comes in 0.1 dB units
        bool localConfigsInactive; // the device plays only its stored configurations
    };

    // The row of an identifier, or nullptr for an identifier not in the table.
    static const Row* find(std::uint32_t id);
    // The row of a model name as the status bar shows it, or nullptr.
    static const Row* findByName(const QString& name);
    static const Row* rows(int* count);

    // The model that identifies by its own report rather than by identifier.
    static QString noltrixName() { return QStringLiteral("Noltrix"); }
    // The model whose uploads announce themselves.
    static QString tovraName() { return QStringLiteral("Tovra Discrete"); }
    // Shown for an identifier that is not in the table; unlike the
    // disconnected placeholder "Device", it says that a device is there.
    static QString unknownModelName() { return QStringLiteral("Unknown model"); }
};
