#pragma once

#include <QString>

class ReportDispatcher;

// The status bar's share of a language switch. Every decision is read anew
// from the device state and the language at each run, so a run with nothing
// changed leaves the texts as they were.
namespace StatusLanguage {

// Language 0 or 1 only: the placeholder texts (no device) or the connected
// text, the EQ-maximum label, and with a device the device-EQ label and the
// channel widgets for its EQ state. Any language: the connection label, and
// with no device the model, rate and audio-code labels, show the current
// texts. Last, the notice of an inactive local configuration, if any, takes
// the EQ-maximum label.
void retranslate(ReportDispatcher* dispatcher, bool localConfigInactive);

// Language 0 Chinese, any other value English.
QString localConfigNotice(int language);

} // namespace StatusLanguage
