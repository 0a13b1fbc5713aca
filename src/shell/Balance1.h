/*
 * Declares the gain and preamp knob widget: a QWidget shell around a KnobCore member, with public
 * slots that forward settings to it and protected event handlers that turn mouse, wheel and paint
 * events into core calls.
 */
#pragma once

#include "KnobCore.h"

#include <QWidget>

// Rotary knob for gain and preamp: a position is half a decibel; valueChanged
// and setValue(int) carry tenths of a position.
class Balance1 : public QWidget
{
    Q_OBJECT
public:
    explicit Balance1(QWidget* parent = nullptr);
    ~Balance1() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Read-only access; changes go through the slots, which send the signal and repaint.
    const KnobCore& knob() const { return core; }

    // Hide QWidget's: a disabled gain knob lets the wheel scroll the band area.
    void setDisabled(bool disable);
    // These are not virtual: called through a QWidget pointer, QWidget's version runs and
    // knobDisabled is left as it was.
    void setEnabled(bool enable);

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
    // Sets the value through the core's setSilently path instead of setValue.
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
    // Sends valueChanged and schedules a repaint as the core's step asks.
    void apply(const KnobStep& step);
    // Repaints when a look-only setter reports a change.
    void changed(bool repaint);

    KnobCore core;
};
