#pragma once

// Whether a source-FR or a target curve is chosen in its combo: set when one
// is chosen, cleared when a curve of that kind is removed. While false, the
// combo shows its placeholder (also after a language switch).
extern bool sourceCurveChosen;
extern bool targetCurveChosen;
void setSourceCurveChosen(bool chosen);
void setTargetCurveChosen(bool chosen);
