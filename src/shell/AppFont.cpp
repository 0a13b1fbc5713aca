/*
 * Defines the shared gFont and loadFont, which registers a font file and makes its first family at
 * 20 px both the current and the saved font.
 */
#include "AppFont.h"

#include <QFontDatabase>
#include <QStringList>

AppFont gFont;

bool AppFont::loadFont(const QString& path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    // On either failure the fonts already held stay as they were and false is returned.
    if (id == -1)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    family = families.first();
    QFont f(family);
    f.setPixelSize(20);
    saved = f;
    current = f;
    return true;
}
