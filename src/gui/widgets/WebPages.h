#pragma once

#include <QString>

// The web pages the program can open, one per interface language. They come
// from the build (cache values KO_HELP_FEEDBACK_* and KO_OFFICIAL_SITE_*); an
// empty one is a page this build does not have. Tests change them and put
// them back.
struct WebPages
{
    static QString feedbackEnglish;
    static QString feedbackChinese;
    static QString officialSiteEnglish;
    static QString officialSiteChinese;
};
