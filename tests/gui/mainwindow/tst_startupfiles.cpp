#include "support/MainWindowFixture.h"

#include "core/model/DeviceState.h"
#include "gui/mainwindow/MainWindow.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtTest>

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

} // namespace

class tst_startupfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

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
};

QTEST_MAIN(tst_startupfiles)
#include "tst_startupfiles.moc"
