#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Bounds on what an update package may unpack to. A real package is one
// installer and a few files; anything far beyond is refused, not unpacked.
struct PackageLimits
{
    int maxEntries = 4096;
    qint64 maxEntrySize = qint64(256) << 20; // bytes unpacked per entry
    qint64 maxTotalSize = qint64(384) << 20; // bytes unpacked in all
    qint64 maxRatio = 200;                   // unpacked : packed bytes of an entry...
    qint64 ratioFloor = qint64(1) << 20;     // ...once it unpacks to more than this
};

// Bytes unpacked so far and in all (from the archive's directory).
using PackageProgress = std::function<void(qint64 done, qint64 total)>;

// Unpacks a downloaded update package (zip) into folder, entry by entry,
// streaming. The whole package is refused, before anything is written, when its
// directory cannot be read whole, when an entry names an absolute path, a drive
// or a ".." segment, is a symbolic link or of another odd kind, is encrypted or
// packed by an unknown method, lies (its place and size) outside the archive
// or over another entry, or when the entries, their sizes or their packing
// ratio go beyond the limits. While writing, an entry that unpacks to more (or
// less) than its directory says stops the unpacking, and every target (and the
// folder it lands in, after links are resolved) must lie inside folder. False
// with a reason for the log when the package was refused, could not be written
// whole, or cancel was set. Runs on any thread; progress is called on it.
bool extractPackage(const QString& zipPath, const QString& folder, QString* error,
                    const PackageLimits& limits = PackageLimits(), const PackageProgress& progress = {},
                    const std::atomic_bool* cancel = nullptr);

// The entry's path below the folder ("a/b.exe", empty for the folder itself),
// or nothing when the name may not be unpacked.
std::optional<QString> packageEntryPath(const QString& name);
