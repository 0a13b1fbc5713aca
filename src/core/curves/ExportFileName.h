#pragma once

#include <QString>

// Where an export is proposed: a file name with its extension in the folder
// the settings name, else the desktop, else the home folder. A proposed name
// is never the name of a file or folder that is there already.
class ExportFileName
{
public:
    static const QString FiltersFileName;  // "filters.txt"
    static const QString ResponseFileName; // "filter response.csv"

    // The folder to propose in: `savedFolder` when it is a folder, else the
    // desktop folder when there is one, else the home folder.
    static QString folder(const QString& savedFolder);
    // `fileName` in that folder; "filters (2).txt" and so on when a file or
    // folder there already has the name.
    static QString proposedPath(const QString& savedFolder, const QString& fileName);
    // A chosen path whose name has no extension gets `extension` ("HD 6.5"
    // becomes "HD 6.5.txt", "eq." "eq.txt"); an extension is up to four
    // letters and digits with a letter among them. Empty stays empty.
    static QString withExtension(const QString& path, const QString& extension);
};
