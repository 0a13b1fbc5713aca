/*
 * Sets the four page addresses from compile-time macros; each macro the build leaves undefined
 * falls back to an empty string.
 */
#include "gui/widgets/WebPages.h"

#ifndef KO_HELP_FEEDBACK_EN_URL
#define KO_HELP_FEEDBACK_EN_URL ""
#endif
#ifndef KO_HELP_FEEDBACK_ZH_URL
#define KO_HELP_FEEDBACK_ZH_URL ""
#endif
#ifndef KO_OFFICIAL_SITE_EN
#define KO_OFFICIAL_SITE_EN ""
#endif
#ifndef KO_OFFICIAL_SITE_ZH
#define KO_OFFICIAL_SITE_ZH ""
#endif

// Static members are set when the program loads, from UTF-8 literals; being plain statics, any
// later assignment replaces them for all readers.
QString WebPages::feedbackEnglish = QString::fromUtf8(KO_HELP_FEEDBACK_EN_URL);
QString WebPages::feedbackChinese = QString::fromUtf8(KO_HELP_FEEDBACK_ZH_URL);
QString WebPages::officialSiteEnglish = QString::fromUtf8(KO_OFFICIAL_SITE_EN);
QString WebPages::officialSiteChinese = QString::fromUtf8(KO_OFFICIAL_SITE_ZH);
