#include "core/curves/CurveChoice.h"

bool sourceCurveChosen = false;
bool targetCurveChosen = false;
