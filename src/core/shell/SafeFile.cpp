#include "core/shell/SafeFile.h"

#include "core/shell/PlatformFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <QVector>

#include <algorithm>

namespace {
constexpr int kOpenAttempts = 3;
constexpr unsigned long kRetryPauseMs = 20;

QMutex noticeLock;
SafeFile::FailureNotice failureNotice;
SafeFile::KeptNotice keptNotice;

struct HeldWrite
{
    QString key;
    QString path;
    QByteArray bytes;
    SafeFile::Maker make; // when set, makes the bytes at the release
    bool textMode;
};

QMutex heldLock;
bool holding = false;
QVector<HeldWrite> heldWrites;

// One file however its path is spelled ("./a", "a", an absolute path).
QString heldKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The held write of the file, or nullptr; heldLock must be held.
HeldWrite* heldFor(const QString& path)
{
    const QString key = heldKey(path);
    auto held = std::find_if(heldWrites.begin(), heldWrites.end(),
                             [&key](const HeldWrite& w) { return w.key == key; });
    return held == heldWrites.end() ? nullptr : &*held;
}

// Keeps the write when writes are held; false when they are not.
bool holdWrite(const QString& path, const QByteArray& bytes, const SafeFile::Maker& make, bool textMode)
{
    SafeFile::Maker replaced;
    {
        QMutexLocker locker(&heldLock);
        if (!holding)
            return false;
        HeldWrite* held = heldFor(path);
        if (!held) {
            heldWrites.append(HeldWrite{heldKey(path), path, bytes, make, textMode});
            return true;
        }
        replaced = std::move(held->make);
        held->bytes = bytes;
        held->make = make;
        held->textMode = textMode;
    }
    if (replaced)
        replaced();
    return true;
}

bool heldBytes(const QString& path, QByteArray* bytes)
{
    SafeFile::Maker make;
    {
        QMutexLocker locker(&heldLock);
        if (!holding)
            return false;
        HeldWrite* held = heldFor(path);
        if (!held)
            return false;
        if (!held->make) {
            *bytes = held->bytes;
            return true;
        }
        make = std::move(held->make);
        held->make = SafeFile::Maker();
    }
    // Made once: the release writes these bytes and does not make them again.
    *bytes = make();
    QMutexLocker locker(&heldLock);
    HeldWrite* held = heldFor(path);
    if (held && !held->make && held->bytes.isNull())
        held->bytes = *bytes;
    return true;
}

// Whether anything is at path, a link to nothing too.
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool writeFailed(const QString& path, const QString& reason)
{
    qWarning() << "cannot write file:" << path << reason;
    SafeFile::FailureNotice notice;
    {
        QMutexLocker locker(&noticeLock);
        notice = failureNotice;
    }
    if (notice)
        notice(path, reason);
    return false;
}
} // namespace

void SafeFile::setFailureNotice(FailureNotice notice)
{
    QMutexLocker locker(&noticeLock);
    failureNotice = std::move(notice);
}

void SafeFile::setKeptNotice(KeptNotice notice)
{
    QMutexLocker locker(&noticeLock);
    keptNotice = std::move(notice);
}

void SafeFile::holdWrites()
{
    QMutexLocker locker(&heldLock);
    holding = true;
}

bool SafeFile::writesHeld()
{
    QMutexLocker locker(&heldLock);
    return holding;
}

bool SafeFile::releaseHeldWrites()
{
    QVector<HeldWrite> writes;
    {
        QMutexLocker locker(&heldLock);
        holding = false;
        writes.swap(heldWrites);
    }
    bool allWritten = true;
    for (const HeldWrite& held : writes)
        allWritten =
            writeAllNow(held.path, held.make ? held.make() : held.bytes, held.textMode) && allWritten;
    return allWritten;
}

SafeFile::Found SafeFile::readOrKeepAside(const QString& path, QByteArray* bytes, bool textMode)
{
    if (heldBytes(path, bytes))
        return Found::Read;
    if (!QFileInfo::exists(path))
        return Found::Missing;
    if (readAll(path, bytes, textMode))
        return Found::Read;
    keepBrokenFile(path);
    return Found::KeptAside;
}

bool SafeFile::readAll(const QString& path, QByteArray* bytes, bool textMode)
{
    if (heldBytes(path, bytes))
        return true;
    const QIODevice::OpenMode mode = textMode ? (QIODevice::ReadOnly | QIODevice::Text) : QIODevice::ReadOnly;
    QString why;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        QFile file;
        const PlatformFile::OpenResult opened =
            PlatformFile::openRegularFile(file, path, mode, maxReadBytes, &why);
        if (opened == PlatformFile::OpenResult::Opened) {
            // Read in pieces up to one byte past the bound, which tells a file
            // that grew since it was looked at.
            QByteArray read;
            char piece[64 * 1024];
            qint64 n = 0;
            while (read.size() <= maxReadBytes && (n = file.read(piece, sizeof piece)) > 0)
                read.append(piece, int(n));
            if (n < 0) {
                why = file.errorString();
                break;
            }
            if (read.size() > maxReadBytes) {
                why = QStringLiteral("larger than %1 bytes").arg(maxReadBytes);
                break;
            }
            *bytes = read;
            return true;
        }
        if (opened == PlatformFile::OpenResult::Refused || !QFile::exists(path))
            break;
        QThread::msleep(kRetryPauseMs);
    }
    qWarning() << "cannot read file:" << path << why;
    return false;
}

bool SafeFile::writeAll(const QString& path, const QByteArray& bytes, bool textMode)
{
    return holdWrite(path, bytes, Maker(), textMode) || writeAllNow(path, bytes, textMode);
}

bool SafeFile::writeMade(const QString& path, const Maker& make, bool textMode)
{
    return holdWrite(path, QByteArray(), make, textMode) || writeAllNow(path, make(), textMode);
}

bool SafeFile::writeAllNow(const QString& path, const QByteArray& bytes, bool textMode)
{
    // The replace below would destroy a FIFO, a device or a folder of the
    // user's, and through a link the thing it points to.
    const QFileInfo there(path);
    if (there.exists() && !there.isFile())
        return writeFailed(path, QStringLiteral("not a regular file"));
    QSaveFile file(path);
    const QIODevice::OpenMode mode =
        textMode ? (QIODevice::WriteOnly | QIODevice::Text) : QIODevice::WriteOnly;
    if (!file.open(mode))
        return writeFailed(path, file.errorString());
    // A full disk may show only when the buffer is flushed or the data reaches
    // the disk; any failure until then cancels, and the old file stays.
    QString reason;
    if (file.write(bytes) != bytes.size() || !file.flush())
        reason = file.errorString();
    else
        PlatformFile::syncToDisk(file, &reason);
    if (!reason.isEmpty()) {
        file.cancelWriting();
        return writeFailed(path, reason);
    }
    if (!file.commit())
        return writeFailed(path, file.errorString());
    return true;
}

QString SafeFile::keepBrokenFile(const QString& path)
{
    if (!entryExists(path))
        return QString();
    QString target = path + QStringLiteral(".bak");
    for (int n = 1; entryExists(target) && n < 1000; ++n)
        target = path + QStringLiteral(".bak.") + QString::number(n);
    // Not QFile::rename: where renaming fails it copies, which would read a
    // FIFO or a device.
    QString why;
    if (entryExists(target) || !PlatformFile::renameEntry(path, target, &why)) {
        qWarning() << "cannot keep unreadable file aside:" << path << why;
        return QString();
    }
    qWarning() << "unreadable file kept as" << target;
    SafeFile::KeptNotice notice;
    {
        QMutexLocker locker(&noticeLock);
        notice = keptNotice;
    }
    if (notice)
        notice(path, target);
    return target;
}
