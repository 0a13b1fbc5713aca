#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Reading and writing of the user's data files. Every write replaces the file
// atomically, so a crash or a full disk never leaves a truncated file behind,
// and a file that could not be understood is kept aside before anything
// overwrites it.
class SafeFile
{
public:
    // Reads the whole file. Opens are retried a few times (another program
    // may hold the file for a moment). False when it cannot be read, and at
    // once, without waiting, when it is no regular file (a FIFO, a device, a
    // folder) or larger than maxReadBytes: none of the program's files is.
    static bool readAll(const QString& path, QByteArray* bytes, bool textMode = true);
    static constexpr qint64 maxReadBytes = qint64(8) << 20;

    enum class Found
    {
        Missing,   // nothing there: start as on a first run
        Read,      // the bytes are in *bytes
        KeptAside, // nothing read; what was there is kept aside
    };
    // How every file the program keeps is read at start: a regular file, or
    // a link to one, of at most maxReadBytes is read. Anything else there (a
    // FIFO, a device, a folder, a link to one of them, a larger file, a file
    // that cannot be read) is kept aside as it is, a link itself and never
    // what it points to, and the caller goes on as without the file: its next
    // write makes a new regular file in the place. A link to nothing counts
    // as nothing, so that write makes the file the link points to.
    static Found readOrKeepAside(const QString& path, QByteArray* bytes, bool textMode = true);

    // Writes the bytes as the new content of the file, atomically. A failure
    // is logged with the path and the reason, and the old file stays as it was.
    // What is no regular file (a FIFO, a device, a folder, a link to one of
    // them) is never written over or through: such a write fails.
    static bool writeAll(const QString& path, const QByteArray& bytes, bool textMode = true);
    // The same write, made at once even while writes are held (below).
    static bool writeAllNow(const QString& path, const QByteArray& bytes, bool textMode = true);

    // Writes the bytes `make` returns. While writes are held they are made at
    // the release, so a file serialised at start costs nothing before the
    // window shows; a later write of the same file runs the held `make` first
    // (what it does besides, logging, is not lost) and takes its place.
    using Maker = std::function<QByteArray()>;
    static bool writeMade(const QString& path, const Maker& make, bool textMode = true);

    // Renames a file that failed to parse to "<path>.bak" (or "<path>.bak.N"
    // when that is taken) and logs it; a link is renamed, not what it points
    // to. Returns the new name, empty on failure.
    static QString keepBrokenFile(const QString& path);

    // Told of every file kept aside (its path and its new name), on the
    // thread that read it; null for none. The window uses it to tell the user.
    using KeptNotice = std::function<void(const QString& path, const QString& keptAs)>;
    static void setKeptNotice(KeptNotice notice);

    // Told of every write that failed (path and reason), on the thread that
    // wrote; null for none. The window uses it to tell the user.
    using FailureNotice = std::function<void(const QString& path, const QString& reason)>;
    static void setFailureNotice(FailureNotice notice);

    // While writes are held, writeAll keeps the bytes in memory (the newest
    // for each file) and readAll answers with them; releaseHeldWrites then
    // writes each held file once, in the order first written. The window holds
    // the writes of its start, so the disk is not waited for before it shows.
    static void holdWrites();
    static bool writesHeld();
    // True when every held file was written; a failure is reported as for
    // any write. Nothing is held afterwards.
    static bool releaseHeldWrites();
};
