#pragma once

#include <QString>

// Sizes and speeds of a download for the progress line, in steps of 1024 with
// two decimals: "5.80 MB", "115.25 KB/s". Nothing (0 or less) reads "0.00 " and
// "0.00 Bytes/s".
QString formatSize(qint64 bytes);
QString formatSpeed(double bytesPerSecond);
