/*
 * Gives the update settings their defaults: the server and signer come from build definitions
 * (empty when those are not defined), and the size and time limits are fixed here.
 */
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
// 384 shifted left by 20 is 384 MiB, or 402653184 bytes.
qint64 UpdateSettings::maxPackageBytes = qint64(384) << 20;
int UpdateSettings::downloadDeadlineMs = 60 * 60 * 1000;
qint64 UpdateSettings::maxManifestBytes = 64 * 1024;
int UpdateSettings::manifestDeadlineMs = 60 * 1000;
