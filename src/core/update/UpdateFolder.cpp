#include "core/update/UpdateFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const QString UpdateFolder::parentName = QStringLiteral("UpdateProgram");

namespace {

enum class Kind
{
    Missing,
    Folder,
    Other, // a link (to anything), a file, a device...
};

Kind kindOf(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

// Empties the folder open as dirFd and closes it; entries are taken as they
// are: a link is unlinked, never followed.
bool emptyFolder(int dirFd)
{
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool whole = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st
        {
        };
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            whole = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !emptyFolder(sub) || ::unlinkat(dirFd, name, AT_REMOVEDIR) != 0)
                whole = false;
        } else if (::unlinkat(dirFd, name, 0) != 0) {
            whole = false;
        }
    }
    ::closedir(dir);
    return whole;
}

} // namespace

UpdateFolder::Failure UpdateFolder::create(const QString& base)
{
    remove();
    parent = QDir::cleanPath(QDir(base).absolutePath() + QLatin1Char('/') + parentName);
    const QByteArray parentBytes = QFile::encodeName(parent);
    madeParent = false;
    switch (kindOf(parentBytes)) {
    case Kind::Other:
        qWarning().noquote() << "update folder is a link or not a folder:" << parent;
        return Failure::NotAFolder;
    case Kind::Missing:
        if (::mkdir(parentBytes.constData(), 0700) == 0) {
            madeParent = true;
        } else if (errno != EEXIST || kindOf(parentBytes) != Kind::Folder) {
            qWarning().noquote() << "cannot create the update folder:" << parent << qt_error_string(errno);
            return errno == EEXIST ? Failure::NotAFolder : Failure::CannotCreate;
        }
        break;
    case Kind::Folder:
        break;
    }
    // mkdtemp makes the folder with a name nobody used, or fails.
    QByteArray name = parentBytes + "/download-XXXXXX";
    if (!::mkdtemp(name.data())) {
        qWarning().noquote() << "cannot create a download folder in" << parent << qt_error_string(errno);
        remove();
        return Failure::CannotCreate;
    }
    fresh = QFile::decodeName(name);
    // Swapped for a link meanwhile? Then the new folder is not where it belongs.
    const QString real = QDir(fresh).canonicalPath();
    if (kindOf(parentBytes) != Kind::Folder || real != QDir(base).canonicalPath() + QLatin1Char('/') +
                                                           parentName + QLatin1Char('/') +
                                                           QFileInfo(fresh).fileName()) {
        qWarning().noquote() << "update folder moved while in use:" << parent;
        fresh.clear();
        madeParent = false;
        return Failure::NotAFolder;
    }
    return Failure::None;
}

bool UpdateFolder::remove()
{
    bool whole = true;
    if (!fresh.isEmpty()) {
        const QByteArray bytes = QFile::encodeName(fresh);
        const int fd = ::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            whole = emptyFolder(fd) && ::rmdir(bytes.constData()) == 0;
        } else if (errno != ENOENT) {
            // Not our folder any more (a link put in its place): left alone.
            whole = false;
        }
        fresh.clear();
    }
    if (madeParent) {
        // rmdir takes an empty folder only, and never a link.
        ::rmdir(QFile::encodeName(parent).constData());
        madeParent = false;
    }
    return whole;
}
