#include "gui/update/PackageExtractor.h"

#include "support/UpdatePackages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(QList<PackageEntry>)

// Unpacking an update package: what lands in the folder, and what never
// lands anywhere.
class TstPackageExtractor : public QObject
{
    Q_OBJECT

    QString base;   // holds the folder and the places an escape would reach
    QString folder; // base/Work/UpdateProgram
    QString zip;

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file and link under dir, relative, sorted.
    static QStringList tree(const QString& dir)
    {
        QStringList found;
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir).relativeFilePath(it.next());
        found.sort();
        return found;
    }

private slots:
    void init()
    {
        base = QDir::current().filePath(QStringLiteral("case"));
        QDir(base).removeRecursively();
        folder = base + QStringLiteral("/Work/UpdateProgram");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(base + QStringLiteral("/outside")));
        zip = base + QStringLiteral("/Work/package.zip");
    }

    void unpacksEveryEntryInside()
    {
        write(zip, zipPackage({{QStringLiteral("b.exe"), "B"},
                               {QStringLiteral("a.exe"), "AAAA"},
                               {QStringLiteral("docs/"), {}, PackageEntry::Folder},
                               {QStringLiteral("docs/read me.txt"), "notes"},
                               {QStringLiteral("./setup/inner.exe"), "I"},
                               {QString::fromUtf8("说明.txt"), "zh"},
                               {QStringLiteral("empty.txt"), ""}}));
        QString error;
        QVERIFY2(extractPackage(zip, folder, &error), qPrintable(error));
        QCOMPARE(tree(folder), (QStringList{"a.exe", "b.exe", "docs", "docs/read me.txt", "empty.txt",
                                            "setup", "setup/inner.exe", QString::fromUtf8("说明.txt")}));
        QCOMPARE(read(folder + "/a.exe"), QByteArray("AAAA"));
        QCOMPARE(read(folder + "/docs/read me.txt"), QByteArray("notes"));
        QCOMPARE(read(folder + "/setup/inner.exe"), QByteArray("I"));
        QCOMPARE(read(folder + QString::fromUtf8("/说明.txt")), QByteArray("zh"));
        QCOMPARE(tree(base + "/outside"), QStringList());
    }

    // One hostile entry refuses the whole package: nothing is written, inside
    // or out.
    void refusesHostileEntries_data()
    {
        QTest::addColumn<QList<PackageEntry>>("entries");
        const PackageEntry good{QStringLiteral("a.exe"), "A"};
        QTest::newRow("dot-dot inside the name")
            << QList<PackageEntry>{good, {QStringLiteral("a/../../outside/evil.txt"), "x"}};
        QTest::newRow("leading dot-dot")
            << QList<PackageEntry>{good, {QStringLiteral("../outside/evil.txt"), "x"}};
        QTest::newRow("absolute") << QList<PackageEntry>{good,
                                                         {base + QStringLiteral("/outside/evil.txt"), "x"}};
        QTest::newRow("backslashes") << QList<PackageEntry>{
            good, {QStringLiteral("a\\..\\..\\outside\\evil.txt"), "x"}};
        QTest::newRow("drive") << QList<PackageEntry>{good, {QStringLiteral("C:/outside/evil.txt"), "x"}};
        QTest::newRow("dot-dot folder")
            << QList<PackageEntry>{good, {QStringLiteral("../outside/"), {}, PackageEntry::Folder}};
        QTest::newRow("link out") << QList<PackageEntry>{
            good, {QStringLiteral("out"), "../../outside", PackageEntry::Link}};
        QTest::newRow("link, then a file through it")
            << QList<PackageEntry>{{QStringLiteral("out"), "../../outside", PackageEntry::Link},
                                   {QStringLiteral("out/evil.txt"), "x"}};
        QTest::newRow("link inside") << QList<PackageEntry>{
            good, {QStringLiteral("b.exe"), "a.exe", PackageEntry::Link}};
    }
    void refusesHostileEntries()
    {
        QFETCH(QList<PackageEntry>, entries);
        write(zip, zipPackage(entries));
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(tree(folder), QStringList());
        QCOMPARE(tree(base + "/outside"), QStringList());
        QCOMPARE(tree(base + "/Work"), (QStringList{"UpdateProgram", "package.zip"}));
    }

    // A sub-folder left from an earlier run that is a link cannot carry an
    // entry out of the folder.
    void leftoverLinkedFolderIsNotFollowed()
    {
        QVERIFY(QFile::link(base + "/outside", folder + "/sub"));
        write(zip, zipPackage({{QStringLiteral("sub/evil.txt"), "x"}}));
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        QCOMPARE(tree(base + "/outside"), QStringList());
    }

    // A file or link left at an entry's place is replaced, not written through.
    void leftoverLinkAtATargetIsReplaced()
    {
        write(base + "/outside/victim.txt", "keep");
        QVERIFY(QFile::link(base + "/outside/victim.txt", folder + "/a.exe"));
        write(zip, zipPackage({{QStringLiteral("a.exe"), "new"}}));
        QString error;
        QVERIFY2(extractPackage(zip, folder, &error), qPrintable(error));
        QCOMPARE(read(base + "/outside/victim.txt"), QByteArray("keep"));
        QVERIFY(!QFileInfo(folder + "/a.exe").isSymLink());
        QCOMPARE(read(folder + "/a.exe"), QByteArray("new"));
    }

    void refusesWhatIsNoArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = zipPackage({{QStringLiteral("a.exe"), QByteArray(5000, 'a')}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("<html>not found</html>");
        QTest::newRow("first half") << whole.left(whole.size() / 2);
        QTest::newRow("directory cut") << whole.left(whole.size() - 30);
    }
    void refusesWhatIsNoArchive()
    {
        QFETCH(QByteArray, bytes);
        write(zip, bytes);
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(tree(folder), QStringList());
    }

    void missingArchive()
    {
        QString error;
        QVERIFY(!extractPackage(base + "/none.zip", folder, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TstPackageExtractor)
#include "tst_packageextractor.moc"
