/*
 * Checks that the test starts in a working directory with no visible files or folders.
 */
#include <QtTest>

class tst_smoke : public QObject
{
    Q_OBJECT
private slots:
    void runsInEmptyWorkingDirectory()
    {
        QVERIFY(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
};

QTEST_MAIN(tst_smoke)
#include "tst_smoke.moc"
