#pragma once

#include <QString>

// A curve's name becomes the name of its data file in "./Frequency" (kind
// "fre") or "./Target" (kind "tar"). Path separators, characters that file
// names cannot hold and names of devices are replaced, so a name can never
// steer the path out of its folder.
QString curveFileNameFor(const QString& name);

// "./Frequency/<name>.csv" or "./Target/<name>.csv"; empty for any other kind.
QString curveDataFilePath(const QString& type, const QString& name);

// True when path names a file directly inside the program's own "Frequency"
// or "Target" folder (the only curve files the program may delete).
bool isProgramCurveDataFile(const QString& path);

// The name a new curve of the kind is listed under: "(1)" is appended while an
// entry of the same kind has the name (exact comparison, scanned in list
// order) or while its data file would be a listed entry's file.
QString uniqueCurveName(const QString& type, const QString& name);
