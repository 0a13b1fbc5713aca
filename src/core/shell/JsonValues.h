#pragma once

#include <QJsonValue>

#include <cmath>
#include <limits>

// A JSON number as an int: 0 when the value is not a number, not whole or out
// of the int range (a plain cast of such a double is undefined).
inline int jsonToInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d < double(std::numeric_limits<int>::min()) ||
        d > double(std::numeric_limits<int>::max()) || std::trunc(d) != d)
        return 0;
    return int(d);
}
