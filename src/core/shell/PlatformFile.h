#pragma once

#include <QFile>
#include <QString>

// What files do differently on each platform: how a file is opened without
// waiting, how written bytes reach the disk, whether file names tell letter
// case. Each platform's form is in PlatformFile_<platform>.cpp, the one built
// being chosen by the build.
class PlatformFile
{
public:
    enum class OpenResult
    {
        Opened,
        Failed,  // may work a moment later (locked, busy)
        Refused, // no regular file, or far too large: trying again cannot help
    };

    // Opens the file for reading only when it is a regular file of at most
    // maxBytes. The open itself never waits: a FIFO without a writer would
    // hold it for ever. The reason of a failure goes to why.
    static OpenResult openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                                      qint64 maxBytes, QString* why);

    // Renames the entry at `from` (a link itself, not what it points to) to
    // `to`, which must not exist; never copies. The reason of a failure goes
    // to why.
    static bool renameEntry(const QString& from, const QString& to, QString* why);

    // Waits until what was flushed to the open file is on the disk. False,
    // with the reason in why, when it is not.
    static bool syncToDisk(QFileDevice& file, QString* why);

    // Whether "a" and "A" name two files on the usual file systems here.
    static Qt::CaseSensitivity fileNameCase();
};
