/*
 * Passes every header value through unchanged except a QImage decoration, which is handed back as
 * a QIcon kept across calls and rebuilt only when the picture differs.
 */
#include "gui/widgets/SteadyHeaderModel.h"

#include <QPixmap>

QVariant SteadyHeaderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant value = QIdentityProxyModel::headerData(section, orientation, role);
    if (role != Qt::DecorationRole || value.userType() != QMetaType::QImage)
        return value;
    const QImage image = value.value<QImage>();
    // The first call finds keptIcon null and builds it; an equal image after that returns the same
    // icon.
    if (keptIcon.isNull() || image != keptImage) {
        keptImage = image;
        keptIcon = QIcon(QPixmap::fromImage(image));
    }
    return keptIcon;
}
