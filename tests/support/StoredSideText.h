#pragma once

// One channel of a stored block, or of what the emulated device plays, as
// comparable text: preamp status/code, then bands 1..`bands` as
// status/type/frequency/gain code/Q code, an off band as "off" (it plays
// nothing, so its other values do not count).

#include "EmulatedDevice.h"

#include <QString>
#include <QStringList>

#include <map>

namespace storedside {

inline QString blockText(const kvemu::ConfigBlock& c, int ch, int bands)
{
    QStringList parts{QStringLiteral("p%1/%2").arg(c.preampStatus[ch]).arg(c.preampCode[ch], 0, 16)};
    for (int k = 0; k < bands; ++k) {
        const kvemu::BlockBand& b = c.bands[ch][k];
        if (b.status == 0) {
            parts << QStringLiteral("off");
            continue;
        }
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(b.status)
                     .arg(b.type)
                     .arg(b.frequency)
                     .arg(b.gainCode)
                     .arg(b.qCode);
    }
    return parts.join(QLatin1Char(' '));
}

// Register values (as played() or heardRight() give them) of channel `ch` (0 or 1).
inline QString registersText(const std::map<uint16_t, uint32_t>& regs, int ch, int bands)
{
    auto v = [&regs](uint16_t code) { return regs.count(code) ? regs.at(code) : 0xDEADu; };
    QStringList parts{QStringLiteral("p%1/%2")
                          .arg(v(uint16_t(kvemu::code::PreampStatus1 + 2 * ch)))
                          .arg(v(uint16_t(kvemu::code::PreampGain1 + 2 * ch)), 0, 16)};
    for (int k = 1; k <= bands; ++k) {
        const int p = 5 * ch;
        if (v(kvemu::code::bandRegister(k, p + 5)) == 0) {
            parts << QStringLiteral("off");
            continue;
        }
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(v(kvemu::code::bandRegister(k, p + 5)))
                     .arg(v(kvemu::code::bandRegister(k, p + 1)))
                     .arg(int32_t(v(kvemu::code::bandRegister(k, p + 2))))
                     .arg(int32_t(v(kvemu::code::bandRegister(k, p + 3))))
                     .arg(int32_t(v(kvemu::code::bandRegister(k, p + 4))));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace storedside
