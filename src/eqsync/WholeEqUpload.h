#pragma once

#include "device/BandTables.h"
#include "device/kv_hid_new.h"

#include <QVector>

// The frames of one whole-equalizer upload, brackets included, in send order.
// `channels` is the channel mode (both, left side, right side); the other
// channel of "L/R" is written only while the device reports a two-channel
// equalizer that is switched on.
QVector<kv_hid_new::CustomHidFrameInfo> wholeEqFrames(EditChannels channels, const BandTable& left,
                                                      const BandTable& right, bool twoChannelOn,
                                                      bool gainInTenthDb);

// device_eq_status 129 or 193.
bool isTwoChannelOn(int deviceEqStatus);
