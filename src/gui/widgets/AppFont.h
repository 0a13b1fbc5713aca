#pragma once

#include <QFont>
#include <QString>

// Holder of the embedded application font. Widgets that want their own size
// save it, change the size, take font() and restore it.
class AppFont
{
public:
    bool loadFont(const QString& path);
    QFont font() const { return current; }
    void save() { saved = current; }
    void restore() { current = saved; }
    void setPixelSize(int size) { current.setPixelSize(size); }
    void setPointSize(int size) { current.setPointSize(size); }

    QFont saved;
    QFont current;
    QString family;
};

// Process-wide font holder; lives from static initialisation to process end.
extern AppFont gFont;

// Start-up step: loads the font at path into gFont and makes it the
// application font at 9 points without hinting; gFont stays at pixel size 20.
// On failure the platform font stays. Needs the QApplication.
bool installApplicationFont(const QString& path);
