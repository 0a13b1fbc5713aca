#pragma once

#include <QDir>
#include <QFile>
#include <QtTest>

// Whole-file helpers for the file-format tests.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A user's file in a folder of their own ("user" in the working folder); its
// absolute path.
inline QString userFile(const QString& name, const QByteArray& content)
{
    QDir().mkpath(QStringLiteral("user"));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("user/") + name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
}
