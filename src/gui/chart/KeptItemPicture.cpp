#include "gui/chart/KeptItemPicture.h"

#include <QPaintEngine>
#include <QPainter>

KeptItemPicture::KeptItemPicture(QObject* parent) : QGraphicsEffect(parent) {}

void KeptItemPicture::dropPicture()
{
    stale = true;
    changedSinceDrawn = true;
}

void KeptItemPicture::sourceChanged(ChangeFlags flags)
{
    if (flags & (SourceInvalidated | SourceBoundingRectChanged | SourceDetached))
        dropPicture();
    // Not the item's bounds here: this is also called while the item is
    // being destroyed.
    if (flags & SourceDetached)
        kept = QImage();
}

void KeptItemPicture::draw(QPainter* painter)
{
    // Logical to device pixels: the world transform, the widget's offset in
    // its window and the screen scale.
    const QTransform device = painter->deviceTransform();
    const QPaintEngine* engine = painter->paintEngine();
    if (device.type() > QTransform::TxScale || !engine || engine->type() != QPaintEngine::Raster) {
        drawSource(painter);
        return;
    }
    // An item that changed again since the last paint (a curve following a
    // knob being turned) is drawn directly: a picture of it would be made for
    // one copy only.
    const bool changing = changedSinceDrawn && changedBeforeThat;
    changedBeforeThat = changedSinceDrawn;
    changedSinceDrawn = false;
    if (changing) {
        drawSource(painter);
        return;
    }
    const QTransform toDevice = painter->worldTransform().inverted() * device;
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    if (bounds.isNull()) { // nothing to draw (a series without points)
        kept = QImage();
        return;
    }
    // A pixel more on each side: a cosmetic line's bounds have no width, and
    // antialiasing reaches past the edge of the bounds.
    const QRect area = device.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1) &
                       toDevice.mapRect(QRectF(painter->window())).toAlignedRect();
    if (area.isEmpty()) {
        kept = QImage();
        return;
    }
    if (stale || kept.isNull() || device != keptTransform || bounds != keptBounds || area != keptArea ||
        painter->opacity() != keptOpacity) {
        // The same size again (a curve redrawn in place) reuses the pixels.
        if (kept.size() != area.size())
            kept = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        kept.fill(Qt::transparent);
        QPainter into(&kept);
        into.setRenderHints(painter->renderHints());
        into.setWorldTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
        drawSource(&into);
        into.end();
        keptTransform = device;
        keptBounds = bounds;
        keptArea = area;
        keptOpacity = painter->opacity();
        stale = false;
    }
    // The item's opacity is in the picture already.
    painter->save();
    painter->setOpacity(1.0);
    painter->setWorldTransform(QTransform::fromTranslate(area.x(), area.y()) * toDevice.inverted());
    painter->drawImage(QPointF(0, 0), kept);
    painter->restore();
}
