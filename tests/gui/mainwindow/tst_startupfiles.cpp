#include "support/LogCapture.h"
#include "support/MainWindowFixture.h"
#include "support/OddFiles.h"

#include "core/model/DeviceState.h"
#include "gui/mainwindow/MainWindow.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMap>
#include <QScopeGuard>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Every file under the working folder with its bytes, by relative path.
QMap<QString, QByteArray> filesHere()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(QStringLiteral("."), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir::current().relativeFilePath(path), f.readAll());
    }
    return files;
}

void startAndClose()
{
    DeviceState::resetAll();
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
}

// The file's inode: a replaced file gets a new one.
ino_t inodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_startupfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        LogCapture::install();
    }

    // A settings or configuration file that is a FIFO, a device, a folder or
    // a file of many megabytes neither holds the start nor is read without
    // end: each is kept aside as it is, the start goes on with fresh files,
    // and the status bar tells the user which were kept.
    void oddFilesDoNotHoldTheStart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("fifo") << int(OddFile::Fifo);
        QTest::newRow("folder") << int(OddFile::Folder);
        QTest::newRow("device") << int(OddFile::Device);
        QTest::newRow("20 MB") << int(OddFile::Large);
    }
    void oddFilesDoNotHoldTheStart()
    {
        QFETCH(int, kind);
        // FIFOs and links to devices too, which the usual clearing skips.
        const auto clearAll = [] {
            QDirIterator it(QStringLiteral("."),
                            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QStringList found;
            while (it.hasNext())
                found << it.next();
            std::sort(found.begin(), found.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
            for (const QString& path : found)
                if (::unlink(QFile::encodeName(path).constData()) != 0)
                    ::rmdir(QFile::encodeName(path).constData());
        };
        clearAll();
        const auto clearAfter = qScopeGuard(clearAll);
        // The user's files from an earlier start; then the settings and the
        // left configuration are replaced by the odd thing.
        prepareWorkingFolder();
        startAndClose();
        const QStringList odd{
            QDir::current().absoluteFilePath(QStringLiteral("EQ_systemsetting_file.KVconfig")),
            QDir::current().absoluteFilePath(QStringLiteral("Workspace_Config/EQ_config.KVconfig"))};
        for (const QString& path : odd) {
            QVERIFY(QFile::remove(path));
            QVERIFY(makeOddFile(path, OddFile(kind)));
        }
        DeviceState::resetAll();
        FifoRelease release(odd, 5000);
        auto w = std::make_unique<MainWindow>();
        w->show();
        QCoreApplication::processEvents();
        release.dismiss();
        QVERIFY2(!release.hadToRelease(), "the start waited on a FIFO");

        for (const QString& path : odd) {
            const QString kept = path + QStringLiteral(".bak");
            struct stat st
            {
            };
            QVERIFY2(::lstat(QFile::encodeName(kept).constData(), &st) == 0, qPrintable(kept));
            switch (OddFile(kind)) {
            case OddFile::Fifo:
                QVERIFY(S_ISFIFO(st.st_mode));
                break;
            case OddFile::Folder:
                QVERIFY(S_ISDIR(st.st_mode));
                break;
            case OddFile::Device:
                QVERIFY(S_ISLNK(st.st_mode));
                break;
            case OddFile::Large:
                QCOMPARE(qint64(st.st_size), qint64(20) << 20);
                break;
            }
            // A regular file of the program's own in its place.
            QVERIFY2(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink(), qPrintable(path));
        }
        QVERIFY(QJsonDocument::fromJson(bytesOf(odd[0])).isObject());
        // The left configurations made anew from the right file's entries.
        const QJsonArray configs = QJsonDocument::fromJson(bytesOf(odd[1])).array();
        QCOMPARE(configs.size(), 1);
        QCOMPARE(configs[0].toObject().value(QStringLiteral("config_name")).toString(),
                 QStringLiteral("Default"));

        auto* notice = w->statusBar()->findChild<QLabel*>(QStringLiteral("saveNoticeLabel"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        for (const QString& name :
             {QStringLiteral("EQ_systemsetting_file.KVconfig"), QStringLiteral("EQ_config.KVconfig")})
            QVERIFY2(notice->text().contains(name + QStringLiteral(" → ") + name + QStringLiteral(".bak")),
                     qPrintable(notice->text()));
    }

    void firstStartCreatesExactlyTheNamedFiles()
    {
        clearWorkingFolder();
        prepareWorkingFolder();
        startAndClose();
        const QStringList expected{"EQ_fre_tar_file.KVconfig", "EQ_systemsetting_file.KVconfig",
                                   "Workspace_Config/EQ_config.KVconfig",
                                   "Workspace_Config/EQ_config_R.KVconfig", "Workspace_Config/ui_config.txt"};
        QCOMPARE(filesHere().keys(), expected);
        QCOMPARE(filesHere().value("Workspace_Config/ui_config.txt"), QByteArray("0:1\n"));
        QVERIFY(filesHere().value("Workspace_Config/EQ_config.KVconfig").contains("\"Default\""));
    }

    void secondStartReadsThemBackUnchanged()
    {
        const QMap<QString, QByteArray> before = filesHere();
        QVERIFY(!before.isEmpty());
        startAndClose();
        const QMap<QString, QByteArray> after = filesHere();
        QCOMPARE(after.keys(), before.keys());
        for (const QString& path : before.keys())
            QVERIFY2(after.value(path) == before.value(path), qPrintable(path));
    }

    // The files a start writes (the settings, the channel modes and the
    // write-back of the stored selection) reach the disk once the event loop
    // runs, after the window is shown, with the bytes the start logged.
    void theStartWritesItsFilesOnceItsEventLoopRuns()
    {
        clearWorkingFolder();
        prepareWorkingFolder();
        startAndClose();
        // The left file as another writer left it: the write-back rewrites it
        // in the program's own form.
        const QString left = QStringLiteral("Workspace_Config/EQ_config.KVconfig");
        const QByteArray compact = QJsonDocument::fromJson(bytesOf(left)).toJson(QJsonDocument::Compact);
        QVERIFY(!compact.isEmpty());
        {
            QFile f(left);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(compact);
        }
        const QStringList written{QStringLiteral("EQ_systemsetting_file.KVconfig"),
                                  QStringLiteral("Workspace_Config/ui_config.txt"), left,
                                  QStringLiteral("Workspace_Config/EQ_config_R.KVconfig")};
        QMap<QString, ino_t> inodes;
        for (const QString& path : written)
            inodes.insert(path, inodeOf(path));
        const QMap<QString, QByteArray> before = filesHere();

        DeviceState::resetAll();
        LogCapture::clear();
        MainWindow w;
        w.show();
        // Built and shown: nothing on the disk has changed yet, and the left
        // file's text is logged when it is written.
        QCOMPARE(filesHere(), before);
        for (const QString& path : written)
            QVERIFY2(inodeOf(path) == inodes.value(path), qPrintable(path));
        const auto fileTexts = [] {
            QStringList texts;
            for (const QString& line : LogCapture::lines())
                if (line.startsWith('['))
                    texts << line;
            return texts;
        };
        QCOMPARE(fileTexts(), QStringList());

        QCoreApplication::processEvents();
        for (const QString& path : written)
            QVERIFY2(inodeOf(path) != inodes.value(path), qPrintable(path + " is written after the show"));
        QCOMPARE(fileTexts(), QStringList{QString::fromUtf8(bytesOf(left))});
        QVERIFY(bytesOf(left) != compact);
    }
};

QTEST_MAIN(tst_startupfiles)
#include "tst_startupfiles.moc"
