/*
 * Loads the embedded application font and defines the process-wide gFont. addFont registers a font
 * and hands uncompressed compiled-in resources over by pointer. loadFont keeps the first family at
 * 20 px as both saved and current. installApplicationFont then switches gFont to 9 points just
 * long enough to set the application font, and restores it.
 */
#include "gui/widgets/AppFont.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include <limits>

AppFont gFont;

namespace {

int addFont(const QString& path)
{
    // A compiled-in font is handed over where it lies: read through its path
    // it is copied whole here, and again each time a font engine opens it.
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource resource(path);
        // Compressed or empty resources, and ones too large for an int length, take the path route
        // below instead.
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
            resource.size() > 0 && resource.size() <= std::numeric_limits<int>::max()) {
            // fromRawData wraps the resource bytes without copying them.
            return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(resource.data()), int(resource.size())));
        }
    }
    return QFontDatabase::addApplicationFont(path);
}

} // namespace

bool AppFont::loadFont(const QString& path)
{
    const int id = addFont(path);
    if (id == -1)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    // Only the first family of a font file is used.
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
    // Back to 20 px, so gFont and the application font differ from here on.
    gFont.restore();
    QFont font = QApplication::font();
    // Hinting is changed on a copy of the application font, which is then set again.
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    return true;
}
