#pragma once

#include "core/model/BandRecord.h"
#include "core/model/EqConfig.h"

#include <QString>
#include <QStringList>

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

// One side of a configuration as the stores hold it, as one comparable line:
// "p<status>/<gain>", then bands 1..lastBand as "status/type/frequency/gain/q".
inline QString describeSide(const EqConfig* c, int lastBand)
{
    QStringList parts{QStringLiteral("p%1/%2").arg(c->bands[0]->status).arg(c->bands[0]->gain)};
    for (int band = 1; band <= lastBand; ++band) {
        const BandRecord& r = *c->bands[band];
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(r.status)
                     .arg(r.type)
                     .arg(r.center_frequency)
                     .arg(r.gain)
                     .arg(r.q);
    }
    return parts.join(QLatin1Char(' '));
}
