#pragma once

#include <QColor>

class QFont;
class QPainter;

enum PointerStyle
{
    PointerStyle_Line = 0,
    PointerStyle_Indicator = 1,
    PointerStyle_IndicatorR = 2,
    PointerStyle_Triangle = 3
};

// What sets one knob class apart from the others.
struct KnobKind
{
    int defaultValue;
    // valueChanged carries tenths of a position, is emitted also when nothing
    // changed, and a new range pulls an outside position into it.
    bool tenths;
    // Extra divisor of the drag distance on top of pressedSpeed.
    double dragDivisor;
    const char* wheelValueLog; // nullptr: the wheel logs nothing
    const char* wheelTargetLog;
    // Pointer style 2 is a short line near the rim instead of triangle and line.
    bool shortLinePointer;
};

// What an operation asks of the widget.
struct KnobStep
{
    bool emitted = false;
    int signalValue = 0;
    bool repaint = false;
};

// Value model and painting shared by the three knob widgets. Plain class so
// the arithmetic can be driven without events.
class KnobCore
{
public:
    explicit KnobCore(const KnobKind& kind);

    KnobStep setRange(double min, double max);
    KnobStep setMinValue(double min);
    KnobStep setMaxValue(double max);
    // Balance1: tenths of a position; the others: a position.
    KnobStep setValue(int v);
    KnobStep setValue(double v);
    // Silent set of a whole position (Q_setValue, Line_setValue).
    KnobStep setSilently(int v);
    bool setPrecision(int p);

    void press();
    void release() { pressed = false; }
    // dy: pointer y minus the y of the widget's centre row.
    KnobStep drag(int dy);
    // delta: eighths of a degree along the wheel's main axis.
    KnobStep wheel(int delta);
    KnobStep doubleClick();

    void paint(QPainter& painter, int width, int height) const;
    // paint() in layers: the scale's ticks, the disc over the middle, then the
    // pointer and the value. No pixel of the disc is one of the scale's where
    // the knob's side is at least discClearOfScale device pixels.
    void paintScale(QPainter& painter, int width, int height) const;
    void paintDisc(QPainter& painter, int width, int height) const;
    void paintIndicator(QPainter& painter, int width, int height) const;
    // Bit i set where tick i is drawn in percentColor, the others being in
    // textColor: with the colours and angles, all the scale's drawing depends
    // on. False where the scale has more ticks than the mask has bits.
    bool litTicks(quint64& mask) const;
    static constexpr double discClearOfScale = 40;

    // Stores v in field unless equal; true when something changed.
    template <class T> static bool assign(T& field, const T& v)
    {
        if (field == v)
            return false;
        field = v;
        return true;
    }

    const KnobKind kind;

    double minValue = -500.0;
    double maxValue = 500.0;
    int value = -1000;
    int precision = 0;
    int step = 40;
    int startAngle = 45;
    int endAngle = 45;
    double pressedSpeed = 3.0;
    int defaultValue;
    QColor borderColor{151, 151, 151};
    QColor bgColor{45, 45, 45};
    QColor textColor{22, 22, 22};
    QColor percentColor{216, 216, 216};
    bool doublePercent = false;
    bool showValue = false;
    int pointerStyle = PointerStyle_Triangle;
    bool mouseEnabled = true;
    bool pressed = false;
    int pressedValue = 0;
    bool knobDisabled = false;

private:
    double clamp(double v) const;
    bool endGuard(double target) const;
    KnobStep moveTo(double target);
    KnobStep storeTenths(double p);
    KnobStep storePosition(int n);
    bool tickLit(int i, double tickAngle, double valueAngle) const;
    template <class F> void forEachTick(F&& f) const;
    void paintPointer(QPainter& painter, const QColor& color) const;
    void toDial(QPainter& painter, int width, int height) const;
};
