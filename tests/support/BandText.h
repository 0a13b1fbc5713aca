#pragma once

#include "core/model/BandRecord.h"

#include <QString>

// A record as one comparable line: "status gain" for the preamp,
// "status type frequency gain q" for a band.
inline QString describeBand(const BandRecord& r, bool preamp)
{
    if (preamp)
        return QStringLiteral("%1 %2").arg(r.status).arg(r.gain);
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r.status)
        .arg(r.type)
        .arg(r.center_frequency)
        .arg(r.gain)
        .arg(r.q);
}
