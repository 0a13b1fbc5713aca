/*
 * Checks the main window against the emulated device while the window's own threads do the
 * talking: the status bar labels, the channel mode combo and whether the band panel can be edited.
 * QtTest runs the private slots in declaration order, and they share one window and one emulator.
 * Each test therefore starts from the device state the one before it left: plugged at 352.8 kHz,
 * then rate and identification reports, then unplug, then replug at 44.1 kHz. The fixture is
 * started once after the emulator is set up and stopped before the emulator is reset.
 */
#include "support/MainWindowFixture.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "support/EmulatorSettle.h"
#include "support/MainWindowTestAccess.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kvemu;

// The main window talking to the emulated device through its own threads:
// what its status bar, channel widgets and band panel show.
class tst_mainwindowdevice : public QObject
{
    Q_OBJECT

    MainWindowFixture f;
    // Alias for the fixture's window so the tests can write w->… and *w; it is valid only between
    // f.start() and f.stop().
    std::unique_ptr<MainWindow>& w = f.w;
    static EmulatedDevice& emu() { return EmulatedDevice::instance(); }

    // Waits until the emulator has nothing pending, so frames written and labels updated by the
    // worker threads can be checked directly.
    static bool settle() { return emulatorSettled(); }

    // True only if the main EQ check box and every band row's enable box from 1 to BandCount are
    // enabled; one locked widget makes the whole panel count as locked.
    bool panelEditable() const
    {
        bool editable = MainWindowTestAccess::ui(*w)->checkBox->isEnabled();
        for (int band = 1; band <= BandCount; ++band)
            editable = editable && MainWindowTestAccess::ui(*w)->bandRow(band).enableBox->isEnabled();
        return editable;
    }

private slots:
    // Model, sample rate and plug state must be set before f.start(), because the window connects
    // on start and reads them during that first exchange.
    void initTestCase()
    {
        emu().reset();
        emu().setModel(Model::Rodel);
        // A rate the window refuses PEQ for, so the first test sees the panel locked.
        emu().setSampleRate(352800);
        emu().plug();
        f.start();
    }

    void cleanupTestCase()
    {
        f.stop();
        emu().reset();
    }

    void connectsAndShowsTheDevice()
    {
        // The open is reported through the event loop: nothing was written yet.
        QVERIFY(emu().waitForOpenHandles(1, 5000));
        // The open handle exists but no frame has gone out yet, because sending waits for the
        // event loop to report the open.
        QCOMPARE(emu().writtenCount(), size_t(0));
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        // settle() has run, so at least the two opening frames are present; the order of the first
        // two is part of what is checked.
        const std::vector<Frame> frames = emu().writtenFrames();
        QCOMPARE(frames[0].cmd, uint16_t(0x1101));
        QCOMPARE(frames[1].cmd, uint16_t(0x1120));

        QCOMPARE(modelLabel->text(), QString("   Rodel   "));
        QCOMPARE(connectionLabel->text(), QString("   Connected   "));
        QCOMPARE(sampleRateLabel->text(), QString("   352.8kHz   "));
        QCOMPARE(audioCodeLabel->text(), QString("   PCM   "));
        QVERIFY(deviceEqLabel->isVisible());
        QCOMPARE(deviceEqLabel->text(), QString("   DeviceEQ:ON   "));
        QVERIFY(MainWindowTestAccess::channelModeCombo(*w)->isVisible());
        // 352.8 kHz: the panel is locked and checked again every 3 s.
        QVERIFY(!panelEditable());
        QCOMPARE(eqMaxLabel->text(), QString("   PEQ does not support the current sampling rate   "));
        QVERIFY(MainWindowTestAccess::formatCheckTimer(*w)->isActive());
        QCOMPARE(MainWindowTestAccess::formatCheckTimer(*w)->interval(), 3000);
    }

    // A rate report of 48000 unlocks the panel and restores the EQ Max text, and 2822400 locks it
    // again and switches the audio code to DSD.
    void allowedRateUnlocks()
    {
        emu().injectFrame(0x1125, 48000);
        QVERIFY(settle());
        QVERIFY(panelEditable());
        QCOMPARE(eqMaxLabel->text(), QString("   EQ Max NUM:10   "));
        QCOMPARE(sampleRateLabel->text(), QString("   48kHz   "));
        emu().injectFrame(0x1125, 2822400);
        QVERIFY(settle());
        QVERIFY(!panelEditable());
        QCOMPARE(audioCodeLabel->text(), QString("   DSD   "));
    }

    // 0x4B560110 sets the local-config-inactive flag and its hint text, and 0x4B560130 clears the
    // flag again.
    void identificationSetsTheLocalConfigFlag()
    {
        // No rate report follows: the window's flag must follow the identification alone.
        emu().injectFrame(0x1203, 0x4B560110); // Lunet
        QVERIFY(settle());
        QVERIFY(MainWindowTestAccess::localConfigInactive(*w));
        QCOMPARE(eqMaxLabel->text(),
                 QString("Local config is inactive. Right-click to import to User Config"));
        emu().injectFrame(0x1203, 0x4B560130); // Rodel
        QVERIFY(settle());
        QVERIFY(!MainWindowTestAccess::localConfigInactive(*w));
        QCOMPARE(modelLabel->text(), QString("   Rodel   "));
    }

    // After unplug the labels go back to their placeholders and the panel is editable, because the
    // rate lock only applies while a device is connected.
    void unplugResetsAndFreesThePanel()
    {
        QSignalSpy cleared(w.get(), &MainWindow::device_config_clear);
        emu().unplug();
        QTRY_COMPARE(cleared.count(), 1);
        QCOMPARE(modelLabel->text(), QString("   Device   "));
        QCOMPARE(connectionLabel->text(), QString("   Disconnected   "));
        QCOMPARE(sampleRateLabel->text(), QString("   Sample   "));
        QVERIFY(!deviceEqLabel->isVisible());
        QVERIFY(panelEditable());
        // Calling timeoutSlot2 by hand after unplug must leave the panel editable, and the format
        // check timer must already be stopped.
        w->timeoutSlot2();
        QVERIFY(panelEditable());
        QVERIFY(!MainWindowTestAccess::formatCheckTimer(*w)->isActive());
    }

    void replugConnectsAgain()
    {
        // Clears the earlier session's frames so index 0 below is the first frame of the new
        // connection.
        emu().clearWritten();
        emu().setSampleRate(44100);
        emu().plug();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        QCOMPARE(emu().writtenFrames()[0].cmd, uint16_t(0x1101));
        QCOMPARE(modelLabel->text(), QString("   Rodel   "));
        QVERIFY(panelEditable());
    }
};

QTEST_MAIN(tst_mainwindowdevice)
#include "tst_mainwindowdevice.moc"
