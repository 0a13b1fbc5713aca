#pragma once

#include "gui/widgets/AddressOpener.h"

#include <QList>
#include <QScopeGuard>
#include <QUrl>

// Stands in for the desktop's handler for one test: every address offered is
// kept in asked, and taken when opens. The opener before is back when the
// returned guard goes, whatever the test's outcome.
inline auto hookAddressOpener(QList<QUrl>* asked, bool opens)
{
    const AddressOpener::Opener previous = AddressOpener::setOpener([asked, opens](const QUrl& url) {
        *asked << url;
        return opens;
    });
    return qScopeGuard([previous] { AddressOpener::setOpener(previous); });
}
