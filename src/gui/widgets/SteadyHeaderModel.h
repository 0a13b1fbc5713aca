#pragma once

#include <QIcon>
#include <QIdentityProxyModel>
#include <QImage>

// A file dialog's model as it is, but for the header's picture: the file model
// gives a new blank picture each time the name column's header is painted (to
// line its title up with the icons below), and each is filed in the pixmap
// cache under a key nothing finds again. Here a picture like the last one is
// given again as the same icon, so it is filed once.
class SteadyHeaderModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    mutable QImage keptImage;
    mutable QIcon keptIcon;
};
