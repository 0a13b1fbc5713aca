#pragma once

// Keeps a graphics item's drawing as a picture at the screen's own device
// pixels, so a repaint that does not change the item copies it instead of
// drawing it again. The picture is made with the very transform a direct
// drawing would use (the screen scale and the widget's place in the window
// included), so it holds the pixels a direct drawing gives, only shifted by
// whole device pixels; Qt's own device-coordinate cache rounds in logical
// pixels and lands elsewhere at a fractional scale.
//
// The picture is made again when the item is updated, its bounds or opacity
// change, or it is drawn with another transform; dropPicture() does it at
// once, for a change a paint may follow before the scene has seen it. An item
// that changes between every two paints is drawn directly until it rests.

#include <QGraphicsEffect>
#include <QImage>
#include <QTransform>

class KeptItemPicture : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit KeptItemPicture(QObject* parent = nullptr);

    void dropPicture();
    // The picture last made (null if none), in device pixels.
    const QImage& picture() const { return kept; }

protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    QImage kept;
    QTransform keptTransform;
    QRectF keptBounds;
    QRect keptArea;
    qreal keptOpacity = -1.0;
    bool stale = true;
    bool changedSinceDrawn = false;
    bool changedBeforeThat = false;
};
