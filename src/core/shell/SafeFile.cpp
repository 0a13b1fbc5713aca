#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QThread>

namespace {
constexpr int kOpenAttempts = 3;
constexpr unsigned long kRetryPauseMs = 20;
} // namespace

bool SafeFile::readAll(const QString& path, QByteArray* bytes, bool textMode)
{
    QFile file(path);
    const QIODevice::OpenMode mode = textMode ? (QIODevice::ReadOnly | QIODevice::Text) : QIODevice::ReadOnly;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (file.open(mode)) {
            *bytes = file.readAll();
            file.close();
            return true;
        }
        if (!file.exists())
            break;
        QThread::msleep(kRetryPauseMs);
    }
    qWarning() << "cannot read file:" << path << file.errorString();
    return false;
}

bool SafeFile::writeAll(const QString& path, const QByteArray& bytes, bool textMode)
{
    QSaveFile file(path);
    const QIODevice::OpenMode mode =
        textMode ? (QIODevice::WriteOnly | QIODevice::Text) : QIODevice::WriteOnly;
    if (!file.open(mode)) {
        qWarning() << "cannot write file:" << path << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        qWarning() << "cannot write file:" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "cannot write file:" << path << file.errorString();
        return false;
    }
    return true;
}

QString SafeFile::keepBrokenFile(const QString& path)
{
    if (!QFile::exists(path))
        return QString();
    QString target = path + QStringLiteral(".bak");
    for (int n = 1; QFile::exists(target) && n < 1000; ++n)
        target = path + QStringLiteral(".bak.") + QString::number(n);
    if (QFile::exists(target) || !QFile::rename(path, target)) {
        qWarning() << "cannot keep unreadable file aside:" << path;
        return QString();
    }
    qWarning() << "unreadable file kept as" << target;
    return target;
}
