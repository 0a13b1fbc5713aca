#pragma once

#include "gui/widgets/KnobWidget.h"

// Rotary knob for a band's frequency: position p selects FrequencyIndexTable entry p + 1.
class Balance2 : public KnobWidget
{
    Q_OBJECT
public:
    explicit Balance2(QWidget* parent = nullptr);
    ~Balance2() override;

public slots:
    void Line_setValue(int value);
};
