/*
 * Declares a rotary knob widget that keeps all of its state in one KnobCore member, which callers
 * read through knob(). The public slots set the range, value, step, angles, colours and display
 * options. The protected handlers take mouse, wheel and paint events, and valueChanged carries the
 * value out.
 */
#pragma once

#include "KnobCore.h"

#include <QWidget>

// Rotary knob for a band's frequency: position p selects FrequencyIndexTable entry p + 1.
class Balance2 : public QWidget
{
    Q_OBJECT
public:
    explicit Balance2(QWidget* parent = nullptr);
    ~Balance2() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Returns a const reference, so callers can read the core's state but can change it only
    // through the slots.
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
    // setRange and setValue each come in int and double forms, so a function-pointer connect must
    // pick one with qOverload.
    void setValue(double value);
    void setValue(int value);
    void Line_setValue(int value);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(const KnobStep& step);
    void changed(bool repaint);

    KnobCore core;
};
