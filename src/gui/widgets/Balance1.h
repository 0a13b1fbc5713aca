#pragma once

#include "gui/widgets/KnobWidget.h"

// Rotary knob for gain and preamp: a position is half a decibel; valueChanged
// and setValue(int) carry tenths of a position.
class Balance1 : public KnobWidget
{
    Q_OBJECT
public:
    explicit Balance1(QWidget* parent = nullptr);
    ~Balance1() override;

    // Hide QWidget's: a disabled gain knob lets the wheel scroll the band area.
    void setDisabled(bool disable);
    void setEnabled(bool enable);

public slots:
    void Line_setValue(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
