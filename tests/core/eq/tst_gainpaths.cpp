#include "EmulatedDevice.h"
#include "core/device/DeviceCommand.h"
#include "core/device/DeviceConfigReports.h"
#include "core/eq/BandEditor.h"
#include "core/eq/BandFieldText.h"
#include "core/eq/EqUpload.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceState.h"
#include "core/model/GainRegister.h"
#include "core/presets/DeviceConfigBlock.h"
#include "support/EmulatedLink.h"
#include "support/OwnTable.h"

#include <QtTest>

#include <vector>

// One gain through every path that turns it into the device's register and
// back: a typed band edit, the whole-EQ upload, a filter-file import, the
// configuration block and the device's upload of that block. On a half-dB
// and on a tenth-dB device all paths must give the same register, and the
// report must show again what was typed.
namespace {

constexpr int Band = 1;
const quint32 GainCmd = DeviceCommand::bandCode(Band, DeviceCommand::Gain1);

// The one-channel EQ states the device reports in each unit (EQ on).
int eqStateFor(bool tenthDb)
{
    kvemu::EmulatedDevice& emu = kvemu::EmulatedDevice::instance();
    emu.setFamily(false, tenthDb, true);
    return emu.eqState();
}

void setDevice(bool tenthDb)
{
    DeviceState::resetAll();
    const int state = eqStateFor(tenthDb);
    DeviceState::setDeviceEqStatus(state);
    DeviceState::setGainInTenthDb(DeviceCaps::eqStateGivesTenthDb(state));
    setDeviceFamily(DeviceCaps::familyOfEqState(state));
}

// The data of the last frame to `cmd` among "cmd:data" tokens, or nothing.
bool lastData(const QString& tokens, quint32 cmd, qint32* data)
{
    bool found = false;
    const QString prefix = QString::number(cmd, 16).toUpper() + QLatin1Char(':');
    for (const QString& t : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (t.startsWith(prefix)) {
            *data = t.mid(prefix.size()).toInt();
            found = true;
        }
    }
    return found;
}

void switchOn(OwnTable& t)
{
    t.records[Band].status = 1;
    t.records[Band].center_frequency = 1000;
    t.records[Band].q = 1.0;
    t.records[Band].gain = 6.5; // none of the typed gains: every edit is sent
}

} // namespace

class tst_gainpaths : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        allocateDeviceConfigStores();
        QVERIFY(EmulatedLink::connectReady());
    }
    void cleanup()
    {
        EmulatedLink::disconnect();
        setDeviceFamily(DeviceCaps::Family::None);
        DeviceState::resetAll();
    }

    void everyPathAgrees_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("code");      // the register every path must write
        QTest::addColumn<QString>("shown"); // the gain the report shows again
        const struct
        {
            const char* typed;
            int half;
            const char* halfShown;
            int tenth;
            const char* tenthShown;
        } rows[] = {
            {"-12.5", -24, "-12.0", -120, "-12.0"}, // below the range: its edge
            {"-12", -24, "-12.0", -120, "-12.0"},
            {"-3.7", -7, "-3.5", -37, "-3.7"},
            {"-0.5", -1, "-0.5", -5, "-0.5"},
            {"-0.2", 0, "0.0", -2, "-0.2"},
            {"0", 0, "0.0", 0, "0.0"},
            {"0.1", 0, "0.0", 1, "0.1"},
            {"0.3", 1, "0.5", 3, "0.3"},
            {"3.0", 6, "3.0", 30, "3.0"},
            {"11.9", 24, "12.0", 119, "11.9"},
            {"12", 24, "12.0", 120, "12.0"},
            {"25", 24, "12.0", 120, "12.0"}, // above the range: its edge
        };
        for (const auto& r : rows) {
            QTest::addRow("%s dB, half dB", r.typed)
                << r.typed << false << r.half << QString::fromLatin1(r.halfShown) + QStringLiteral("dB");
            QTest::addRow("%s dB, tenth dB", r.typed)
                << r.typed << true << r.tenth << QString::fromLatin1(r.tenthShown) + QStringLiteral("dB");
        }
    }

    void everyPathAgrees()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tenthDb);
        QFETCH(int, code);
        QFETCH(QString, shown);
        setDevice(tenthDb);
        DeviceState::setLinkReady();
        QCOMPARE(GainRegister::deviceUnit(), tenthDb ? GainUnit::TenthDb : GainUnit::HalfDb);

        // Edit: the gain typed into band 1's field, as the window's slot runs it.
        OwnTable edited, other;
        switchOn(edited);
        const ActiveBandTable active = activeBandTable(QStringLiteral("L/R"), false);
        QCOMPARE(active.gainUnit, GainRegister::deviceUnit());
        const ActiveBandTable own{&edited.table, active.channels, active.gainUnit};
        const BandEditor::GainEntry entry = BandEditor::gainEntry(own.gainUnit, typed);
        EmulatedLink::writtenFrames();
        BandEditor::gainKnobChanged(own, Band, entry.knobValue, true);
        BandEditor::gainTextFinished(own, Band, entry);
        qint32 editCode = 0;
        QVERIFY2(lastData(EmulatedLink::writtenFrames(), GainCmd, &editCode), "the edit wrote no gain");
        QCOMPARE(int(editCode), code);
        const double stored = edited.records[Band].gain;

        // Whole-EQ upload of the edited table.
        qint32 uploadCode = 0;
        bool uploaded = false;
        for (const auto& f : EqUpload::frames(EditChannels::First, edited.table, other.table, false,
                                              EqUpload::Registers::ByStatus)) {
            if (f.cmd == GainCmd) {
                uploadCode = qint32(f.data);
                uploaded = true;
            }
        }
        QVERIFY2(uploaded, "the upload wrote no gain");
        QCOMPARE(int(uploadCode), code);

        // Import: the same gain from a filter file lands on the same step.
        OwnTable imported;
        const QByteArray line = "Filter 1: ON PK Fc 1000 Hz Gain " + typed.toLatin1() + " dB Q 1.0\n";
        QCOMPARE(BandEditor::importFilters(FilterTextFile::read(line), {&imported.table},
                                           GainRegister::deviceUnit()),
                 1);
        QCOMPARE(imported.records[Band].gain, stored);
        QCOMPARE(int(GainRegister::encode(imported.records[Band].gain, GainRegister::deviceUnit())), code);

        // Configuration block of the edited bands, read by the emulated device.
        EqConfig left, right;
        left.bands = edited.table;
        right.bands = other.table;
        QVERIFY(DeviceConfigBlock::build(QStringLiteral("G"), DeviceConfigBlock::NewNameBytes, left, right));
        const QVector<quint32> words = DeviceConfigBlock::words();
        const std::vector<uint32_t> blockWords(words.begin(), words.end());
        const kvemu::ConfigBlock block = kvemu::ConfigBlock::fromWords(blockWords, false);
        QCOMPARE(int(block.bands[0][Band - 1].gainCode), code);

        // Report: the device uploads that block as its first configuration;
        // the store shows the typed gain again.
        DeviceConfigReports reports;
        std::vector<uint32_t> upload(201, 0);
        std::copy(blockWords.begin(), blockWords.end(), upload.begin());
        upload[195] = 1; // one stored configuration
        for (int i = 0; i < int(upload.size()); ++i) {
            kv_hid_new::CustomHidFrameInfo chfi{};
            chfi.cmd = DeviceCommand::Sa_peqconfig_upload;
            chfi.data = upload[size_t(i)];
            chfi.total = quint8(upload.size() & 0xFF);
            chfi.current = quint8(i);
            reports.Sa_peqconfig_upload(chfi);
        }
        QCOMPARE(deviceConfigUploaded, 1);
        QVERIFY(deviceConfigs[0]);
        QCOMPARE(deviceConfigs[0]->bands[Band]->gain, stored);
        QCOMPARE(BandFieldText::gainText(deviceConfigs[0]->bands[Band]->gain), shown);
        QCOMPARE(entry.text, shown);
    }

    // A gain byte of the device's own, read in the unit the device reports,
    // as it comes (also beyond the range a user can type).
    void reportedCodes_data()
    {
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("gain");
        QTest::newRow("half -25") << false << -25 << -12.5;
        QTest::newRow("half -1") << false << -1 << -0.5;
        QTest::newRow("half 7") << false << 7 << 3.5;
        QTest::newRow("half 127") << false << 127 << 63.5;
        QTest::newRow("tenth -128") << true << -128 << -12.8;
        QTest::newRow("tenth -25") << true << -25 << -2.5;
        QTest::newRow("tenth 1") << true << 1 << 0.1;
        QTest::newRow("tenth 121") << true << 121 << 12.1;
    }
    void reportedCodes()
    {
        QFETCH(bool, tenthDb);
        QFETCH(int, code);
        QFETCH(double, gain);
        setDevice(tenthDb);
        const BandRecord band = DeviceConfigReports::bandFromRaw(
            1, 1, 1000, code, 10000, GainRegister::deviceUnit() == GainUnit::HalfDb);
        QCOMPARE(band.gain, gain);
    }
};

QTEST_GUILESS_MAIN(tst_gainpaths)
#include "tst_gainpaths.moc"
