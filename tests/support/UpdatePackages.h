#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGui/private/qzipwriter_p.h>

// Zip archives for the update tests, built in memory. Names are stored exactly
// as given, hostile ones included.
struct PackageEntry
{
    enum Kind
    {
        File,
        Folder,
        Link,
    };
    QString name;
    QByteArray data; // the link's target for a Link
    Kind kind = File;
};

inline QByteArray zipPackage(const QList<PackageEntry>& entries)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QZipWriter writer(&buffer);
        for (const PackageEntry& e : entries) {
            if (e.kind == PackageEntry::Folder)
                writer.addDirectory(e.name);
            else if (e.kind == PackageEntry::Link)
                writer.addSymLink(e.name, QString::fromUtf8(e.data));
            else
                writer.addFile(e.name, e.data);
        }
        writer.close();
    }
    return buffer.data();
}
