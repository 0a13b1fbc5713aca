#include "gui/widgets/AppFont.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QStringList>

AppFont gFont;

bool AppFont::loadFont(const QString& path)
{
    const int id = QFontDatabase::addApplicationFont(path);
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

bool installApplicationFont(const QString& path)
{
    if (!gFont.loadFont(path)) {
        qDebug() << "Can not load font";
        return false;
    }
    qDebug() << "load font";
    gFont.save();
    gFont.setPointSize(9);
    QApplication::setFont(gFont.font());
    qDebug() << "a.setFont(gFont.font());";
    gFont.restore();
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    return true;
}
