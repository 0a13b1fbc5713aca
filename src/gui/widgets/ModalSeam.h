#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QWidget;

// Every modal question the program asks (message boxes, dialogs, popup menus,
// file and folder choosers) runs through here. A test installs a hook that
// answers in place of the user; without a hook the real modal loop runs.
namespace ModalSeam {

// A dialog the hook answers: it is shown (not modal) before the hook runs, so the
// hook can read its texts, type, click or send keys; the hook returns the
// result code exec() would have returned (for a QMessageBox the clicked button).
using DialogHook = std::function<int(QDialog* dialog)>;
// A popup menu the hook answers: the action chosen, or nullptr for none; the
// chosen action is triggered as the real popup would.
using MenuHook = std::function<QAction*(QMenu* menu)>;

enum class FileKind
{
    Open,
    Save,
    Folder,
};
struct FileQuestion
{
    FileKind kind;
    QString caption;
    QString directory;
    QString filter;
};
// The path chosen, or an empty string for Cancel.
using FileHook = std::function<QString(const FileQuestion& question)>;

int exec(QDialog* dialog);
QAction* execMenu(QMenu* menu, const QPoint& globalPos);
QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                     const QString& filter = QString());
QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                     const QString& filter = QString());
QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory);

// Hooks for tests; an empty function removes the hook. Each setter returns the
// hook it replaced, so a guard can put it back.
DialogHook setDialogHook(DialogHook hook);
MenuHook setMenuHook(MenuHook hook);
FileHook setFileHook(FileHook hook);

} // namespace ModalSeam
