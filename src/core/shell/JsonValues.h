#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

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

// The text of a list file (curve list, configuration files): the objects as
// one indented JSON array.
inline QByteArray jsonListText(const QList<QJsonObject>& objects)
{
    QJsonArray array;
    for (const QJsonObject& o : objects)
        array.append(o);
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
