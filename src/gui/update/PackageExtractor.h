#pragma once

#include <QString>

// Unpacks a downloaded update package (zip) into folder, entry by entry. The
// whole package is refused, before anything is written, when an entry names an
// absolute path, a drive, or a ".." segment, is a symbolic link or of another
// odd kind, or when the archive's directory cannot be read; while writing, every
// target (and the folder it lands in, after links are resolved) must lie inside
// folder. False with a reason for the log when the package was refused or could
// not be written whole.
bool extractPackage(const QString& zipPath, const QString& folder, QString* error);
