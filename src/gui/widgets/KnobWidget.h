#pragma once

#include "gui/widgets/KnobCore.h"

#include <QWidget>

// What the three rotary knobs share: the slots, the mouse and wheel handling
// and the painting. A subclass supplies its KnobKind and its own silent setter.
class KnobWidget : public QWidget
{
    Q_OBJECT
public:
    ~KnobWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    const KnobCore& knob() const { return core; }

signals:
    void valueChanged(int value);

public slots:
    void setMouse_Disabled(bool enable);
    void setPressedSpeedValue(double speed);
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setDefault_value(int value);
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setStep(int step);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setBorderColor(const QColor& borderColor);
    void setBgColor(const QColor& bgColor);
    void setTextColor(const QColor& textColor);
    void setPercentColor(const QColor& percentColor);
    void setDoublePercent(bool doublePercent);
    void setShowValue(bool showValue);
    void setPointerStyle(PointerStyle pointerStyle);
    // The colour the knob sits on, where it is one plain opaque colour: the
    // knob then fills it itself and is painted as an opaque widget, so a
    // turn repaints the knob alone instead of every widget under it.
    void setOpaqueBackground(const QColor& colour);

protected:
    KnobWidget(const KnobKind& kind, QWidget* parent);

    // Whole position, no signal; behind Q_setValue and Line_setValue.
    void setSilently(int value);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    KnobCore core;

private:
    QColor opaqueBackground;
    // A knob that paints its own opaque background keeps its background,
    // disc and (on whole device pixels) scale as a picture, shared by knobs
    // that look alike, one for each set of lit ticks: a turn copies it and
    // paints the pointer and value.
    bool paintKeptFace(QPainter& painter);
    void apply(const KnobStep& step);
    void changed(bool repaint);
};
