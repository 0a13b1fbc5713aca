#pragma once

#include <QLoggingCategory>

// qDebug() builds its whole line before Qt learns that debug output is off;
// lines made of many values ask first and are built only when shown.
inline bool debugLinesShown()
{
    const QLoggingCategory* category = QLoggingCategory::defaultCategory();
    return !category || category->isDebugEnabled();
}
