/*
 * Checks UpdateFolder on real files under a scratch folder named case in the current directory.
 * create(work) is expected to make a private folder inside work/UpdateProgram, and remove() to
 * delete it, and UpdateProgram too when create made it. init rebuilds work and an outside tree
 * before each test and records its listing; cleanup lists outside again after each test, so any
 * test whose links let UpdateFolder reach outside fails there. The link cases use QFile::link and
 * so need a platform with symbolic links.
 */
#include "core/update/UpdateFolder.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

// The update's own download folder: made fresh, never through a link, and
// removed without reaching anything it did not make.
class TstUpdateFolder : public QObject
{
    Q_OBJECT

    QString work;    // the program's working folder
    QString outside; // what a link could reach; must stay as it is
    // Listing of outside taken in init; cleanup compares against it.
    QStringList outsideBefore;

    // Every entry under dir with its content (files) or target (links).
    static QStringList tree(const QString& dir)
    {
        QStringList found;
        // Without QDirIterator::FollowSymlinks the walk does not descend through links, so a link
        // shows once with its target rather than as the tree it reaches; Hidden and System make
        // sure no entry is skipped.
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            QString line = QDir(dir).relativeFilePath(path);
            if (info.isSymLink())
                line += QStringLiteral(" -> ") + info.symLinkTarget();
            else if (info.isFile()) {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                line += QStringLiteral(": ") + QString::fromUtf8(f.readAll());
            }
            found << line;
        }
        // Sorted so that two listings compare equal whatever order the walk returns entries in.
        found.sort();
        return found;
    }
    // The place where create is expected to put its folders.
    QString parent() const { return work + QStringLiteral("/UpdateProgram"); }

private slots:
    void init()
    {
        const QString base = QDir::current().filePath(QStringLiteral("case"));
        // Whatever an earlier test left is removed first, so each test starts from freshly made
        // folders.
        QDir(base).removeRecursively();
        work = base + QStringLiteral("/work");
        outside = base + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(work));
        // Two levels deep, so a link to sub would let a recursive removal reach a nested file.
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/sub/deeper")));
        writeBytes(outside + QStringLiteral("/precious.txt"), "keep");
        writeBytes(outside + QStringLiteral("/sub/deeper/also.txt"), "keep too");
        outsideBefore = tree(outside);
    }
    void cleanup() { QCOMPARE(tree(outside), outsideBefore); }

    void freshFolderIsMadeAndRemoved()
    {
        UpdateFolder folder;
        QCOMPARE(folder.create(work), UpdateFolder::Failure::None);
        const QString path = folder.path();
        QVERIFY(path.startsWith(parent() + QLatin1Char('/')));
        const QFileInfo info(path);
        QVERIFY(info.isDir() && !info.isSymLink());
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Only the permission bits are compared: owner read, write and search, nothing for group
        // or others.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/a/b")));
        writeBytes(path + QStringLiteral("/a/b/c.exe"), "x");
        writeBytes(path + QStringLiteral("/pkg.zip"), "x");
        // Removal has to handle the nested folders and files an update writes.
        QVERIFY(folder.remove());
        QVERIFY(!QFileInfo::exists(path));
        // It made "UpdateProgram" as well, and takes it away again.
        QVERIFY(!QFileInfo::exists(parent()));
        // After remove, path() reads empty.
        QVERIFY(folder.path().isEmpty());
    }

    // Two downloads never share a folder.
    void eachDownloadHasItsOwnFolder()
    {
        UpdateFolder first;
        UpdateFolder second;
        QCOMPARE(first.create(work), UpdateFolder::Failure::None);
        QCOMPARE(second.create(work), UpdateFolder::Failure::None);
        QVERIFY(first.path() != second.path());
        QVERIFY(first.remove());
        // Removing the first folder must leave the second one in place.
        QVERIFY(QFileInfo(second.path()).isDir());
        QVERIFY(second.remove());
    }

    // What an earlier run left in "UpdateProgram" stays, links and all.
    void leftoversAreLeftAlone()
    {
        QVERIFY(QDir().mkpath(parent() + QStringLiteral("/old")));
        writeBytes(parent() + QStringLiteral("/old/stale.exe"), "stale");
        writeBytes(parent() + QStringLiteral("/stale.zip"), "stale");
        QVERIFY(QFile::link(outside, parent() + QStringLiteral("/out")));
        QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), parent() + QStringLiteral("/p.txt")));
        const QStringList before = tree(parent());
        UpdateFolder folder;
        QCOMPARE(folder.create(work), UpdateFolder::Failure::None);
        QVERIFY(folder.remove());
        // The listing of UpdateProgram, links included, must be unchanged after create and remove.
        QCOMPARE(tree(parent()), before);
    }

    void linkOrNoFolderIsNeverEntered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "folder link";
        QTest::newRow("link to a file") << "file link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("a file") << "file";
    }
    void linkOrNoFolderIsNeverEntered()
    {
        QFETCH(QString, kind);
        // Each kind puts something that is not a plain folder at the UpdateProgram path before
        // create runs.
        if (kind == QLatin1String("folder link"))
            QVERIFY(QFile::link(outside, parent()));
        else if (kind == QLatin1String("file link"))
            QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), parent()));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside + QStringLiteral("/none"), parent()));
        else
            writeBytes(parent(), "a file");
        UpdateFolder folder;
        // create refuses instead of following or replacing the entry, and leaves path() empty.
        QCOMPARE(folder.create(work), UpdateFolder::Failure::NotAFolder);
        QVERIFY(folder.path().isEmpty());
        // remove with no folder made still reports true.
        QVERIFY(folder.remove());
        // The entry placed before create is still there afterwards, as a link or a file.
        QVERIFY(QFileInfo(parent()).isSymLink() || QFileInfo(parent()).isFile());
        // The dangling link's target must not have been created by following it.
        QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/none")));
    }

    // Links put into the fresh folder while it is in use are removed as links.
    void linksInsideAreNotFollowed()
    {
        UpdateFolder folder;
        QCOMPARE(folder.create(work), UpdateFolder::Failure::None);
        const QString path = folder.path();
        QVERIFY(QFile::link(outside, path + QStringLiteral("/out")));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/a")));
        QVERIFY(QFile::link(outside + QStringLiteral("/sub"), path + QStringLiteral("/a/sub")));
        QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), path + QStringLiteral("/a/p.txt")));
        QVERIFY(folder.remove());
        // The links were deleted as links; cleanup then confirms outside kept its content.
        QVERIFY(!QFileInfo::exists(path));
    }

    // The fresh folder swapped for a link after it was made: removing leaves
    // the link and what it points at.
    void folderSwappedForALinkIsLeftAlone()
    {
        UpdateFolder folder;
        QCOMPARE(folder.create(work), UpdateFolder::Failure::None);
        const QString path = folder.path();
        // Replaces the fresh folder with a link to outside at the same path.
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(QFile::link(outside, path));
        // remove reports false when the path no longer holds the folder it made.
        QVERIFY(!folder.remove());
        QVERIFY(QFileInfo(path).isSymLink());
        // The test deletes the link itself so the next init starts clean; QFile::remove takes away
        // the link, not its target.
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TstUpdateFolder)
#include "tst_updatefolder.moc"
