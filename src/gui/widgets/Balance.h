#pragma once

#include "gui/widgets/KnobWidget.h"

// Rotary knob for a band's Q: position p selects QIndexTable entry p + 1.
class Balance : public KnobWidget
{
    Q_OBJECT
public:
    explicit Balance(QWidget* parent = nullptr);
    ~Balance() override;

public slots:
    void Q_setValue(int value);
};
