#include "gui/widgets/KnobWidget.h"

#include "gui/widgets/AppFont.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <cstring>

KnobWidget::KnobWidget(const KnobKind& kind, QWidget* parent) : QWidget(parent), core(kind)
{
    gFont.save();
    gFont.setPixelSize(20);
    setFont(gFont.font());
    gFont.restore();
    installEventFilter(this);
}

KnobWidget::~KnobWidget() = default;

void KnobWidget::apply(const KnobStep& step)
{
    if (step.emitted)
        emit valueChanged(step.signalValue);
    if (step.repaint)
        update();
}

void KnobWidget::changed(bool repaint)
{
    if (repaint)
        update();
}

void KnobWidget::setMouse_Disabled(bool enable)
{
    core.mouseEnabled = enable;
}
void KnobWidget::setPressedSpeedValue(double speed)
{
    core.pressedSpeed = speed;
}
void KnobWidget::setRange(double minValue, double maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void KnobWidget::setRange(int minValue, int maxValue)
{
    apply(core.setRange(minValue, maxValue));
}
void KnobWidget::setMinValue(double minValue)
{
    apply(core.setMinValue(minValue));
}
void KnobWidget::setMaxValue(double maxValue)
{
    apply(core.setMaxValue(maxValue));
}
void KnobWidget::setDefault_value(int value)
{
    core.defaultValue = value;
}
void KnobWidget::setValue(double value)
{
    apply(core.setValue(value));
}
void KnobWidget::setValue(int value)
{
    apply(core.setValue(value));
}
void KnobWidget::setSilently(int value)
{
    apply(core.setSilently(value));
}
void KnobWidget::setPrecision(int precision)
{
    changed(core.setPrecision(precision));
}
void KnobWidget::setStep(int step)
{
    changed(KnobCore::assign(core.step, step));
}
void KnobWidget::setStartAngle(int startAngle)
{
    changed(KnobCore::assign(core.startAngle, startAngle));
}
void KnobWidget::setEndAngle(int endAngle)
{
    changed(KnobCore::assign(core.endAngle, endAngle));
}
void KnobWidget::setBorderColor(const QColor& c)
{
    changed(KnobCore::assign(core.borderColor, c));
}
void KnobWidget::setBgColor(const QColor& c)
{
    changed(KnobCore::assign(core.bgColor, c));
}
void KnobWidget::setTextColor(const QColor& c)
{
    changed(KnobCore::assign(core.textColor, c));
}
void KnobWidget::setPercentColor(const QColor& c)
{
    changed(KnobCore::assign(core.percentColor, c));
}
void KnobWidget::setDoublePercent(bool on)
{
    changed(KnobCore::assign(core.doublePercent, on));
}
void KnobWidget::setShowValue(bool on)
{
    changed(KnobCore::assign(core.showValue, on));
}
void KnobWidget::setPointerStyle(PointerStyle style)
{
    changed(KnobCore::assign(core.pointerStyle, int(style)));
}

bool KnobWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            qDebug() << "滚轮鼠标右击";
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QSize KnobWidget::sizeHint() const
{
    return QSize(200, 200);
}
QSize KnobWidget::minimumSizeHint() const
{
    return QSize(50, 50);
}

void KnobWidget::mousePressEvent(QMouseEvent* event)
{
    core.press();
    event->accept();
}

void KnobWidget::mouseReleaseEvent(QMouseEvent*)
{
    core.release();
}

void KnobWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    apply(core.doubleClick());
}

void KnobWidget::mouseMoveEvent(QMouseEvent* event)
{
    apply(core.drag(event->pos().y() - rect().center().y()));
}

void KnobWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint a = event->angleDelta();
    apply(core.wheel(qAbs(a.x()) > qAbs(a.y()) ? a.x() : a.y()));
}

void KnobWidget::setOpaqueBackground(const QColor& colour)
{
    opaqueBackground = colour;
    setAttribute(Qt::WA_OpaquePaintEvent, colour.isValid() && colour.alpha() == 255);
}

namespace {

quint64 bitsOf(qreal value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

bool KnobWidget::paintKeptDisc(QPainter& painter)
{
    // The picture is made with the painter's own transform to the device
    // (the screen scale and the knob's place in the window, fractions of a
    // device pixel included) and copied back at whole device pixels, so it
    // holds the very pixels of the disc drawn directly. The scale is then
    // drawn after the disc instead of before it, which leaves the same pixels
    // only where the two touch no common pixel.
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    if (device.type() > QTransform::TxScale || scale != device.m22() || scale <= 0 ||
        qMin(width(), height()) * scale < KnobCore::discClearOfScale)
        return false;
    const QRect area = device.mapRect(QRectF(rect())).toAlignedRect();
    const qreal fractionX = device.dx() - std::floor(device.dx());
    const qreal fractionY = device.dy() - std::floor(device.dy());
    const std::array<quint64, 8> key{quint64(opaqueBackground.rgba64()),
                                     quint64(core.borderColor.rgba64()),
                                     quint64(core.bgColor.rgba64()),
                                     quint64(quint32(width())),
                                     quint64(quint32(height())),
                                     bitsOf(scale),
                                     bitsOf(fractionX),
                                     bitsOf(fractionY)};
    if (discPicture.isNull() || key != discPictureKey) {
        discPicture = QPixmap(area.size());
        discPicture.fill(Qt::transparent);
        QPainter disc(&discPicture);
        disc.setTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
        disc.fillRect(rect(), opaqueBackground);
        core.paintDisc(disc, width(), height());
        discPictureKey = key;
    }
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(area.x(), area.y()) *
                              (painter.worldTransform().inverted() * device).inverted());
    painter.drawPixmap(QPointF(0, 0), discPicture);
    painter.restore();
    core.paintScale(painter, width(), height());
    return true;
}

void KnobWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!testAttribute(Qt::WA_OpaquePaintEvent)) {
        core.paint(painter, width(), height());
        return;
    }
    if (!paintKeptDisc(painter)) {
        painter.fillRect(rect(), opaqueBackground);
        core.paintScale(painter, width(), height());
        core.paintDisc(painter, width(), height());
    }
    core.paintIndicator(painter, width(), height());
}
