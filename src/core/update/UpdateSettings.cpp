#include "core/update/UpdateSettings.h"

#ifndef KO_UPDATE_SERVER
#define KO_UPDATE_SERVER ""
#endif
#ifndef KO_UPDATE_SIGNER
#define KO_UPDATE_SIGNER ""
#endif

QString UpdateSettings::serverAddress = QStringLiteral(KO_UPDATE_SERVER);
QString UpdateSettings::signerIdentity = QStringLiteral(KO_UPDATE_SIGNER);
int UpdateSettings::transferTimeoutMs = 30000;
