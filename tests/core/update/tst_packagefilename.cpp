/*
 * Table-driven test of packageFileName: each row gives an address, parsed in tolerant mode, and
 * the file name expected from it. That name is the last path piece after percent-decoding, or
 * fallbackPackageFileName when that piece is empty, is a lone dot or dot-dot, or holds a
 * backslash, colon, NUL or newline.
 */
#include "core/update/PackageFileName.h"

#include <QtTest>

class TstPackageFileName : public QObject
{
    Q_OBJECT
private slots:
    void plainFileNameOrFallback_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        // Every row that expects no usable name compares against this value, so the table follows
        // whatever fallbackPackageFileName holds.
        const QString fallback = fallbackPackageFileName;
        QTest::newRow("plain") << "https://dl.example/um/Orvessa_V1.2.zip"
                               << "Orvessa_V1.2.zip";
        QTest::newRow("escaped blank is decoded") << "https://dl.example/um/pkg%20v2.zip"
                                                  << "pkg v2.zip";
        QTest::newRow("escaped non-ASCII is decoded")
            << "https://dl.example/%E6%9B%B4%E6%96%B0.zip" << QString::fromUtf8("更新.zip");
        // The slash inside the query is not a cut point; only the path is used.
        QTest::newRow("query ignored") << "https://dl.example/p.zip?token=a/b"
                                       << "p.zip";
        // Decoded first, then cut at the last slash.
        QTest::newRow("escaped slashes") << "https://dl.example/a/..%2F..%2Fevil.zip"
                                         << "evil.zip";
        // Unlike a decoded slash, a decoded backslash is not a cut point, so the whole piece is
        // refused.
        QTest::newRow("escaped backslashes") << "https://dl.example/a/..%5C..%5Cevil.zip" << fallback;
        QTest::newRow("escaped dot-dot") << "https://dl.example/a/%2E%2E" << fallback;
        QTest::newRow("escaped dot") << "https://dl.example/a/%2E" << fallback;
        QTest::newRow("drive colon") << "https://dl.example/C%3Aevil.zip" << fallback;
        QTest::newRow("NUL") << "https://dl.example/a%00.zip" << fallback;
        QTest::newRow("newline") << "https://dl.example/a%0A.zip" << fallback;
        QTest::newRow("folder address") << "https://dl.example/um/" << fallback;
        QTest::newRow("no path") << "https://dl.example" << fallback;
        // Only a piece that is exactly a dot or dot-dot is refused; dots inside a longer name
        // pass.
        QTest::newRow("dots inside a name are fine") << "https://dl.example/pkg..v2.zip"
                                                     << "pkg..v2.zip";
    }
    void plainFileNameOrFallback()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        // Each row's string is parsed with QUrl::TolerantMode before the name is taken from it.
        QCOMPARE(packageFileName(QUrl(address, QUrl::TolerantMode)), name);
    }
};

QTEST_GUILESS_MAIN(TstPackageFileName)
#include "tst_packagefilename.moc"
