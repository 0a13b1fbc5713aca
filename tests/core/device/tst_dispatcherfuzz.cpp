/*
 * Feeds a DeviceConversation 200000 pseudo-random frames per seed and checks that it stays inside
 * its stores. Every left and right stored configuration is first filled with a known pattern, and
 * the store pointers and both band tables are copied. Frames then go straight into
 * deal_kv_hid_new_recv_update, and the shared counters are checked after each one. At the end the
 * run requires that the upload decoders were actually reached, that no store or table was
 * replaced, and that every band record holds a usable type, Q and gain.
 */
#include "support/DispatcherTestKit.h"

#include "core/device/DeviceConfigReports.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

// Well-framed reports with random codes and data in random order, uploads with
// absurd counts and positions among them: the conversation must neither
// crash nor write outside its stores and buffers, and every record it fills
// must obey the input rule for bands from outside.
class tst_dispatcherfuzz : public QObject
{
    Q_OBJECT

    static void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        // Only critical and fatal messages are printed; the debug and warning output of 200000
        // frames is dropped.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    }

    // At the end band 11 either still equals this record or must pass the same type and Q checks
    // as a received record.
    static constexpr BandRecord Canary{7, 3, 12345, 6.5, 2.5};

private slots:
    void randomReports_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make each row replay the same frame sequence, so a failure can be reproduced
        // from its row name.
        for (quint32 seed : {1u, 7u, 20261214u, 424242u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void randomReports()
    {
        QFETCH(quint32, seed);
        // The conversation works on process-wide counters and stores, so whatever earlier rows
        // left there is cleared first.
        resetProcessState();
        // Every stored record starts valid; band 11 is a canary nobody may write.
        for (int i = 0; i < DeviceConfigSlots; ++i) {
            for (EqConfig* c : {deviceConfigs[i], deviceConfigs_R[i]}) {
                *c->bands[0] = BandRecord{0, 0, 0, 0.0, 0.0};
                for (int b = 1; b <= 10; ++b)
                    *c->bands[b] = DefaultBandRecord;
                *c->bands[11] = Canary;
            }
        }
        // Only the pointers are copied, not the records, so the final comparisons detect a store
        // being replaced rather than its contents changing.
        EqConfig* const* storesBefore = deviceConfigs;
        EqConfig* left[DeviceConfigSlots];
        EqConfig* right[DeviceConfigSlots];
        std::copy(deviceConfigs, deviceConfigs + DeviceConfigSlots, left);
        std::copy(deviceConfigs_R, deviceConfigs_R + DeviceConfigSlots, right);
        const BandTable tableL = EQ_L, tableR = EQ_R;

        DeviceConversation conv;
        connect(&conv, &DeviceConversation::device_config_clear, &conv,
                &DeviceConfigReports::clearDeviceConfigState);
        int stored = 0, factory = 0;
        // Each upload signal has its own counter; stored must be nonzero at the end to show the
        // stored-configuration decoder ran.
        connect(conv.dispatcher(), &ReportDispatcher::device_config_upload, this, [&] { ++stored; });
        connect(conv.dispatcher(), &ReportDispatcher::moren_device_config_upload, this, [&] { ++factory; });
        const QtMessageHandler previous = qInstallMessageHandler(quietDebug);
        // The guard restores the previous handler on every exit, including the early return of
        // QFAIL.
        auto loud = qScopeGuard([previous] { qInstallMessageHandler(previous); });

        QRandomGenerator rng(seed);
        // Repeated entries weight the draw: 0x1106 is three of the 26 entries, so it comes up with
        // probability 3/26 whenever the list is used.
        const quint32 codes[] = {0x1101, 0x1104, 0x1105, 0x1106, 0x1106, 0x1106, 0x1107, 0x110E, 0x1112,
                                 0x1113, 0x1113, 0x1114, 0x1116, 0x1125, 0x1201, 0x1202, 0x1203, 0x1204,
                                 0x1206, 0x1207, 0x1208, 0x120A, 0x9D01, 0x9E01, 0x1F06, 0x1306};
        const quint32 datas[] = {0,       1,          2,          3,          4,          5,          10,
                                 11,      50,         128,        129,        192,        193,        194,
                                 255,     201,        0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFF9C, 352800,
                                 2822400, 0x4B560110, 0x4B560150, 0x4B560160, 0x149};
        for (int i = 0; i < 200000; ++i) {
            kv_hid_new::CustomHidFrameInfo f;
            const int pick = int(rng.bounded(10));
            f.cmd =
                pick < 8 ? codes[rng.bounded(int(sizeof codes / sizeof codes[0]))] : rng.bounded(0x10000u);
            f.data =
                rng.bounded(3) ? datas[rng.bounded(int(sizeof datas / sizeof datas[0]))] : rng.generate();
            // Position shapes: a single 2/0 frame, positions up to 79 against a total of 78,
            // arbitrary byte pairs, totals of 201 and 199 biased to their last position, and 1/1.
            switch (rng.bounded(6)) {
            case 0:
                f.total = 2;
                f.current = 0;
                break;
            case 1:
                f.total = 78;
                f.current = quint8(rng.bounded(80));
                break;
            case 2:
                f.total = quint8(rng.bounded(256));
                f.current = quint8(rng.bounded(256));
                break;
            case 3:
                f.total = 201;
                // Three times in four a position below the total, otherwise exactly the last one,
                // 200.
                f.current = rng.bounded(4) ? quint8(rng.bounded(201)) : 200;
                break;
            case 4:
                f.total = 199;
                f.current = rng.bounded(4) ? quint8(rng.bounded(199)) : 198;
                break;
            default:
                f.total = 1;
                f.current = 1;
                break;
            }
            f.protocol = 0x20;
            // Two independent 1-in-5000 draws; a connect is considered only when the disconnect
            // draw missed.
            if (rng.bounded(5000) == 0)
                conv.deal_HidDeviceDisconnected();
            else if (rng.bounded(5000) == 0)
                conv.deal_HidDeviceConnected();
            conv.deal_kv_hid_new_recv_update(f);

            // Checked after every frame, so the message names the first frame that pushed
            // device_config_num outside 0..DeviceConfigSlots, currentDeviceConfig outside
            // -1..DeviceConfigSlots-1 or receivedConfigCount outside 0..11.
            if (device_config_num < 0 || device_config_num > DeviceConfigSlots || currentDeviceConfig < -1 ||
                currentDeviceConfig >= DeviceConfigSlots || receivedConfigCount < 0 ||
                receivedConfigCount > 11) {
                QFAIL(qPrintable(QString("frame %1 (0x%2 data %3 total %4 current %5) left num %6 current %7 "
                                         "received %8")
                                     .arg(i)
                                     .arg(f.cmd, 0, 16)
                                     .arg(f.data)
                                     .arg(f.total)
                                     .arg(f.current)
                                     .arg(device_config_num)
                                     .arg(currentDeviceConfig)
                                     .arg(receivedConfigCount)));
            }
        }

        // The decoders were reached, not only the guards.
        QVERIFY(stored > 0);
        int factoryWritten = 0;
        // Slots from 5 on count as written when band 1 no longer equals the default; a factory
        // upload signal also satisfies the check.
        for (int i = 5; i < DeviceConfigSlots; ++i)
            factoryWritten += *deviceConfigs[i]->bands[1] != DefaultBandRecord ? 1 : 0;
        QVERIFY(factoryWritten > 0 || factory > 0);
        QVERIFY(storesBefore == deviceConfigs);
        QVERIFY(std::equal(left, left + DeviceConfigSlots, deviceConfigs));
        QVERIFY(std::equal(right, right + DeviceConfigSlots, deviceConfigs_R));
        QVERIFY(EQ_L == tableL);
        QVERIFY(EQ_R == tableR);
        for (int i = 0; i < DeviceConfigSlots; ++i) {
            for (const EqConfig* c : {deviceConfigs[i], deviceConfigs_R[i]}) {
                // band 11 is the record the device sent, or untouched
                if (!(*c->bands[11] == Canary)) {
                    QVERIFY(c->bands[11]->type >= 1 && c->bands[11]->type <= 5);
                    QVERIFY(std::isfinite(c->bands[11]->q) && c->bands[11]->q > 0.0);
                }
                // Band 0 started at zero gain and must stay finite and within ±12.
                QVERIFY(std::isfinite(c->bands[0]->gain));
                QVERIFY(std::abs(c->bands[0]->gain) <= 12.0);
                // Bands 1 to 10 started as DefaultBandRecord and must still hold a type from 1 to
                // 5, a finite positive Q and a finite gain.
                for (int b = 1; b <= 10; ++b) {
                    const BandRecord& r = *c->bands[b];
                    QVERIFY2(r.type >= 1 && r.type <= 5, qPrintable(QString("type %1").arg(r.type)));
                    QVERIFY(std::isfinite(r.q) && r.q > 0.0);
                    QVERIFY(std::isfinite(r.gain));
                }
            }
        }
    }
};

QTEST_MAIN(tst_dispatcherfuzz)
#include "tst_dispatcherfuzz.moc"
