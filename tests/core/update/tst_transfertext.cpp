/*
 * Table-driven checks of formatSize and formatSpeed, which turn a byte count or a bytes-per-second
 * rate into text with two decimals and a unit that steps by 1024.
 */
#include "core/update/TransferText.h"

#include <QtTest>

class TstTransferText : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // A size of zero or below gives the number with an empty unit, while the speed rows below
        // keep Bytes/s.
        QTest::newRow("unknown length") << qint64(-1) << "0.00 ";
        QTest::newRow("nothing") << qint64(0) << "0.00 ";
        QTest::newRow("one byte") << qint64(1) << "1.00 Bytes";
        // The unit changes only when the value reaches the next power of 1024, so 1023 stays in
        // bytes.
        QTest::newRow("1023") << qint64(1023) << "1023.00 Bytes";
        QTest::newRow("1024") << qint64(1024) << "1.00 KB";
        // 6081741 / 1048576 is about 5.80 once rounded to two places.
        QTest::newRow("5.80 MB") << qint64(6081741) << "5.80 MB";
        QTest::newRow("78.00 MB") << qint64(78) * 1048576 << "78.00 MB";
        // One byte short of 1073741824 divides to 1023.999..., which rounds up to 1024.00 while
        // the unit stays MB.
        QTest::newRow("just under a GiB") << qint64(1073741823) << "1024.00 MB";
        QTest::newRow("one GiB") << qint64(1073741824) << "1.00 GB";
        QTest::newRow("five GiB") << qint64(5) * 1073741824 << "5.00 GB";
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatSize(bytes), text);
    }

    void speeds_data()
    {
        QTest::addColumn<double>("bytesPerSecond");
        QTest::addColumn<QString>("text");
        QTest::newRow("stalled") << 0.0 << "0.00 Bytes/s";
        // A negative rate is shown as zero.
        QTest::newRow("negative") << -5.0 << "0.00 Bytes/s";
        QTest::newRow("slow") << 512.5 << "512.50 Bytes/s";
        // 118016 / 1024 = 115.25 exactly.
        QTest::newRow("115.25 KB/s") << 118016.0 << "115.25 KB/s";
        QTest::newRow("MB/s") << 3.5 * 1048576 << "3.50 MB/s";
        QTest::newRow("GB/s") << 2.0 * 1073741824 << "2.00 GB/s";
    }
    void speeds()
    {
        QFETCH(double, bytesPerSecond);
        QFETCH(QString, text);
        QCOMPARE(formatSpeed(bytesPerSecond), text);
    }
};

QTEST_GUILESS_MAIN(TstTransferText)
#include "tst_transfertext.moc"
