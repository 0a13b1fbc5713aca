#pragma once

#include <QString>

// Where one update is downloaded and unpacked: a fresh folder, made by this
// program inside "UpdateProgram" of the working folder. "UpdateProgram" is
// never entered when it is a symbolic link or not a folder, no link is followed
// on the way in or out, and removing takes only what this download made.
class UpdateFolder
{
public:
    static const QString parentName; // "UpdateProgram"

    enum class Failure
    {
        None,
        NotAFolder,   // "UpdateProgram" is a link, a file or something else
        CannotCreate, // no room, no rights
    };

    UpdateFolder() = default;
    ~UpdateFolder() = default;
    UpdateFolder(const UpdateFolder&) = delete;
    UpdateFolder& operator=(const UpdateFolder&) = delete;

    // Makes the fresh folder under base/"UpdateProgram" (making that too when
    // it is missing). A folder made before is removed first.
    Failure create(const QString& base);

    // The fresh folder's absolute path; empty when none is made.
    QString path() const { return fresh; }

    // Removes the fresh folder with everything in it, links as links, and
    // "UpdateProgram" when this download made it and it is empty again.
    // True when nothing of it is left.
    bool remove();

private:
    QString parent;
    QString fresh;
    bool madeParent = false;
};
