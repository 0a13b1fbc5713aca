#pragma once

// A shown main window that talks to the emulated device through its own
// threads (polling, receiving, the whole conversation), made fresh for each
// test function in a fresh working folder. The device is set up while it is
// absent, then plugged in; the test reads what the window shows and what the
// device got and plays.

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/DeviceConversation.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLinks.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/PresetSelection.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/SystemSettings.h"
#include "core/shell/ThreadPool.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/CustomRadioButtonDevice.h"
#include "gui/sidebar/Workspace.h"
#include "support/DeviceThreads.h"
#include "support/EmulatorSettle.h"
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include <QCoreApplication>
#include <QLayout>
#include <QSignalSpy>
#include <QStringList>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

class DeviceWindowFixture
{
public:
    std::unique_ptr<MainWindow> w;

    static kvemu::EmulatedDevice& emu() { return kvemu::EmulatedDevice::instance(); }

    // Every process value the presets, the channel mode and the conversation
    // keep, back to their start.
    static void resetProcessState(int language)
    {
        DeviceState::resetAll();
        SystemSettings::setLanguage(language);
        connectCount = 0;
        selectedConfigIndex = 0;
        preselectedRadioIndex = 0;
        autoSaveEnabled = true;
        setActiveConfigurationKind(QStringLiteral("xxxx"));
        setDeviceFamilyTag(QString());
        setSelectedDeviceConfigName(QString());
        setDeviceConfigCounts(0, 0);
        setDeviceSelectFlag(false);
        lrModeMask = tem_ui_biao = 0;
        channelModeMarker.clear();
        channelModeReference.clear();
        selectedDeviceSlotMark = handledDeviceSlotMark = 0;
        channelMode = 0;
        ui_biaozhi = 1;
        activeLocalRow = 0;
        lastChannelModeIndex = 0;
        uiConfigMap.clear();
        ThreadPool::instance().start();
    }

    // A fresh folder (with `localFiles` written first, path -> bytes) and a
    // fresh window; the device is absent, model Rodel, until plugIn().
    void start(int language = 1, const QList<QPair<QString, QByteArray>>& localFiles = {})
    {
        Q_INIT_RESOURCE(resources);
        clearWorkingFolder();
        resetProcessState(language);
        writeSettingsWithLanguage(language);
        for (const auto& file : localFiles) {
            QFile f(file.first);
            if (f.open(QIODevice::WriteOnly))
                f.write(file.second);
        }
        emu().reset();
        w = std::make_unique<MainWindow>();
        w->show();
        QCoreApplication::processEvents();
    }

    // Plugs the device in and waits until its announcement has been handled.
    bool plugIn()
    {
        emu().plug();
        if (!QTest::qWaitFor([] { return sendEnabled.load() == 1; }, 5000))
            return false;
        return emulatorSettled() && emulatorSettled();
    }

    // Pulls the device out and waits until the window has handled it.
    bool pullOut()
    {
        QSignalSpy cleared(w.get(), &MainWindow::device_config_clear);
        emu().unplug();
        return QTest::qWaitFor([&cleared] { return cleared.count() > 0; }, 5000) &&
               QTest::qWaitFor([] { return hidReceiver && hidReceiver->isFinished(); }, 5000);
    }

    // Lets the idle save run now and waits until the device has taken it.
    bool saveNow()
    {
        w->restartIdleTimer();
        QMetaObject::invokeMethod(MainWindowTestAccess::idleTimer(*w), "timeout");
        return emulatorSettled();
    }

    void stop()
    {
        w.reset();
        endDeviceThreads(connectThread, hidReceiver);
        emu().reset();
        sendEnabled = 0;
        deviceConnected = 0;
    }

    // The program quits as it does at the end (saving everything) and a new
    // window starts on the same folder; the device stays as it is.
    void quitAndRestart()
    {
        w->onAboutToQuit();
        w.reset();
        endDeviceThreads(connectThread, hidReceiver);
        sendEnabled = 0;
        deviceConnected = 0;
        resetProcessState(1);
        w = std::make_unique<MainWindow>();
        w->show();
    }

    Workspace* sidebar() const { return MainWindowTestAccess::ui(*w)->widget; }

    // Every slot the device stores now.
    static std::vector<kvemu::ConfigBlock> storedNow()
    {
        std::vector<kvemu::ConfigBlock> blocks;
        for (int slot = 0; slot < emu().storedConfigCount(); ++slot)
            blocks.push_back(emu().storedConfig(slot));
        return blocks;
    }

    CustomRadioButtonDevice* deviceRadio(int slot) const
    {
        for (CustomRadioButtonDevice* radio : sidebar()->deviceRadios() + sidebar()->factoryRadios()) {
            if (CustomRadioButtonDevice::slotOf(radio) == slot)
                return radio;
        }
        return nullptr;
    }

    // The object names of the User Config rows below the header, in order.
    QStringList userConfigRows() const
    {
        QStringList names;
        QVBoxLayout* list = sidebar()->ui->verticalLayout_2;
        for (int row = 1; row < list->count(); ++row) {
            QWidget* widget = list->itemAt(row)->widget();
            names << (widget ? widget->objectName() : QStringLiteral("?"));
        }
        return names;
    }

    QStringList localRadioTexts() const
    {
        QStringList texts;
        for (CustomRadioButton* radio : sidebar()->localRadios())
            texts << radio->text();
        return texts;
    }

    QStringList deviceRadioTexts() const
    {
        QStringList texts;
        for (CustomRadioButtonDevice* radio : sidebar()->deviceRadios())
            texts << radio->text();
        return texts;
    }

    // The frames written since the last call (register frames left out):
    // "cmd:data", a block as "cmd*words", the whole-equalizer batch as "batch".
    static QString commands()
    {
        QStringList tokens;
        const std::vector<kvemu::Frame> frames = emu().writtenFrames();
        emu().clearWritten();
        for (size_t i = 0; i < frames.size(); ++i) {
            const kvemu::Frame& f = frames[i];
            const int hi = f.cmd >> 8;
            if ((hi >= 0x91 && hi <= 0x9C) || f.cmd == kvemu::code::Echo || f.cmd == kvemu::code::KeepAlive)
                continue;
            if (f.cmd == kvemu::code::EqBatch) {
                if (f.data == 1)
                    tokens << QStringLiteral("batch");
                continue;
            }
            if (f.total > 1) {
                int words = 0;
                while (i < frames.size() && frames[i].cmd == f.cmd && frames[i].current == words) {
                    ++words;
                    ++i;
                }
                --i;
                tokens << QStringLiteral("%1*%2").arg(f.cmd, 0, 16).arg(words);
                continue;
            }
            tokens << QStringLiteral("%1:%2").arg(f.cmd, 0, 16).arg(f.sdata());
        }
        return tokens.join(QLatin1Char(' '));
    }

    // The words of the last block the device got with this command.
    static std::vector<uint32_t> lastBlock(uint16_t cmd)
    {
        std::vector<uint32_t> words;
        for (const kvemu::Frame& f : emu().writtenFrames()) {
            if (f.cmd != cmd)
                continue;
            if (f.current == 0)
                words.clear();
            words.push_back(f.data);
        }
        return words;
    }
};
