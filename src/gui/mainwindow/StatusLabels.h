#pragma once

class QLabel;
class QStatusBar;

// The seven status-bar labels, left to right; every writer reaches them here.
// Each text is a value with three blanks on each side. Null until the main
// window builds its status bar.
extern QLabel* modelLabel;
extern QLabel* connectionLabel;
extern QLabel* audioCodeLabel;
extern QLabel* sampleRateLabel;
extern QLabel* eqMaxLabel;
extern QLabel* eqNumLabel;
extern QLabel* deviceEqLabel;

// "   EQ:" followed by the count and three blanks.
class QString;
QString eqNumText(int count);
// Sets eqNumLabel (when it exists) to the count.
void showEqNum(int count);
