/*
 * Two global chosen-curve flags, both false at start, with one setter each.
 */
#include "core/curves/CurveChoice.h"

bool sourceCurveChosen = false;
bool targetCurveChosen = false;

void setSourceCurveChosen(bool chosen)
{
    sourceCurveChosen = chosen;
}

void setTargetCurveChosen(bool chosen)
{
    targetCurveChosen = chosen;
}
