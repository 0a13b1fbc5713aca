#pragma once

// Compares what the band panel shows with what the emulated device plays.

#include "EmulatedDevice.h"
#include "core/eq/BandFieldText.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "core/model/ValueEncodings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "support/EmulatorSettle.h"
#include "support/MainWindowTestAccess.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QStringList>

namespace PanelAndDevice {

// Every difference between the panel's preamp and bands 1..10 and what the
// device plays on `channel` (1 or 2); empty when they agree. A band (or
// preamp) that is off plays nothing: only its switch is compared.
inline QString differences(MainWindow* w, int channel)
{
    const kvemu::EmulatedDevice& emu = kvemu::EmulatedDevice::instance();
    const auto played = emu.played();
    auto value = [&played](uint16_t code) -> qint64 {
        auto it = played.find(code);
        return it == played.end() ? -999999 : qint64(int32_t(it->second));
    };
    QStringList diffs;
    auto check = [&diffs](const QString& what, const QString& shown, const QString& plays) {
        if (shown != plays)
            diffs << QStringLiteral("%1 shows %2, plays %3").arg(what, shown, plays);
    };
    const int ch = channel - 1;
    const uint16_t preampGain = uint16_t(kvemu::code::PreampGain1 + 2 * ch);
    const uint16_t preampStatus = uint16_t(kvemu::code::PreampStatus1 + 2 * ch);
    check(QStringLiteral("preamp on"), QString::number(MainWindowTestAccess::ui(*w)->checkBox->isChecked()),
          QString::number(value(preampStatus) != 0));
    if (MainWindowTestAccess::ui(*w)->checkBox->isChecked())
        check(QStringLiteral("preamp"), MainWindowTestAccess::ui(*w)->gbox1_lineEdit->text(),
              BandFieldText::gainText(decodePreampRegister(uint32_t(value(preampGain)))));
    for (int band = 1; band <= 10; ++band) {
        const BandRowWidgets row = MainWindowTestAccess::ui(*w)->bandRow(band);
        const int p = 5 * ch;
        const QString b = QStringLiteral("band %1 ").arg(band);
        const qint64 type = value(kvemu::code::bandRegister(band, p + 1));
        const qint64 status = value(kvemu::code::bandRegister(band, p + 5));
        check(b + "on", QString::number(row.enableBox->isChecked()), QString::number(status != 0));
        if (!row.enableBox->isChecked())
            continue;
        check(b + "type", QString::number(row.typeCombo->currentIndex() + 1), QString::number(type));
        check(b + "frequency", row.freqEdit->text(),
              BandFieldText::frequencyText(int(value(kvemu::code::bandRegister(band, p + 2)))));
        const double unit = gainInTenthDb ? 0.1 : 0.5;
        check(b + "gain", row.gainEdit->text(),
              BandFieldText::gainText(double(value(kvemu::code::bandRegister(band, p + 3))) * unit));
        check(b + "Q", row.qEdit->text(),
              BandFieldText::qText(decodeQRegister(int32_t(value(kvemu::code::bandRegister(band, p + 4))))));
    }
    return diffs.join(QStringLiteral("; "));
}

// The left (or only) side; with `separate` also the right side, shown by the
// right-channel switch, which is clicked there and back as a user does.
inline QString differencesOnBothSides(MainWindow* w, bool separate)
{
    QStringList diffs;
    const QString left = differences(w, 1);
    if (!left.isEmpty())
        diffs << QStringLiteral("screen and device differ: ") + left;
    if (separate) {
        QAbstractButton* rightSide = MainWindowTestAccess::rightChannelButton(*w);
        rightSide->click();
        const bool settled = emulatorSettled();
        const QString right = differences(w, 2);
        rightSide->click();
        if (!settled || !emulatorSettled())
            diffs << QStringLiteral("the device did not settle");
        if (!right.isEmpty())
            diffs << QStringLiteral("right side: screen and device differ: ") + right;
    }
    return diffs.join(QLatin1Char('\n'));
}

} // namespace PanelAndDevice
