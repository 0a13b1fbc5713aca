#pragma once

#include "core/model/BandTables.h"

#include <QString>

// One stored configuration of one channel. It owns its twelve band records
// (entry 0 the preamp); they live as long as the process, because the current
// band tables may still refer to them.
struct EqConfig
{
    int index = 0;
    QString config_name;
    BandTable bands{};
};
