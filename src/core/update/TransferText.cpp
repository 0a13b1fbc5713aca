/*
 * Scales a byte count or a rate by steps of 1024, up to the fourth unit, with two decimals; each
 * caller gives its own unit names.
 */
#include "core/update/TransferText.h"

namespace {

QString scaled(double v, const char* const units[5])
{
    if (v <= 0)
        return QStringLiteral("%1 %2").arg(QString::number(0.0, 'f', 2), QLatin1String(units[0]));
    int unit = 1;
    double divisor = 1;
    // For example, 6081740 passes 1024 and 1048576 but not 1073741824, so it stops at unit 3 and
    // reads "5.80 MB".
    for (; unit < 4 && v >= divisor * 1024; ++unit)
        divisor *= 1024;
    return QStringLiteral("%1 %2").arg(QString::number(v / divisor, 'f', 2), QLatin1String(units[unit]));
}

} // namespace

QString formatSize(qint64 bytes)
{
    static const char* const units[5] = {"", "Bytes", "KB", "MB", "GB"};
    return scaled(double(bytes), units);
}

QString formatSpeed(double bytesPerSecond)
{
    static const char* const units[5] = {"Bytes/s", "Bytes/s", "KB/s", "MB/s", "GB/s"};
    return scaled(bytesPerSecond, units);
}
