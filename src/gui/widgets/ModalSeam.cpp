#include "gui/widgets/ModalSeam.h"
#include "gui/widgets/SteadyHeaderModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <utility>

namespace ModalSeam {
namespace {

DialogHook dialogHook;
MenuHook menuHook;
FileHook fileHook;

// One dialog of each kind, shown again for each question. A new dialog makes
// new icons each time, and the pictures of them scaled to size stay in the
// pixmap cache under keys nothing finds again. Each goes to its question's
// parent (and dies with it, or when the application quits).
QPointer<QFileDialog> keptDialogs[3];
// Where the last dialog was left, as Qt remembers it for a new dialog.
QString lastFolder;

QFileDialog* dialogFor(FileKind kind, QWidget* parent)
{
    QPointer<QFileDialog>& dialog = keptDialogs[int(kind)];
    if (!dialog) {
        dialog = new QFileDialog(parent);
        switch (kind) {
        case FileKind::Open:
            dialog->setFileMode(QFileDialog::ExistingFile);
            break;
        case FileKind::Save:
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
            break;
        case FileKind::Folder:
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            break;
        }
        dialog->setProxyModel(new SteadyHeaderModel(dialog));
        // Gone while the application still stands (its file model runs a thread).
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, dialog,
                         [kind] { delete keptDialogs[int(kind)]; });
    } else if (dialog->parentWidget() != parent) {
        dialog->setParent(parent, dialog->windowFlags());
    }
    return dialog;
}

void setWatching(QFileDialog* dialog, bool on)
{
    if (auto* model = dialog->findChild<QFileSystemModel*>())
        model->setOption(QFileSystemModel::DontWatchForChanges, !on);
}

// Each showing and each hiding gives the name completer's list a new item
// delegate (Qt hands the completer its model again), and the list kept the
// old ones for as long as it lived.
void dropUnusedDelegates(QFileDialog* dialog)
{
    for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
        QAbstractItemView* list = completer->popup();
        const auto delegates =
            list->findChildren<QAbstractItemDelegate*>(QString(), Qt::FindDirectChildrenOnly);
        for (QAbstractItemDelegate* delegate : delegates)
            if (delegate != list->itemDelegate())
                delete delegate;
    }
}

// The folder listed as it is now: what the model knew of it was not kept up
// to date while the dialog was hidden. The model reads a folder again when it
// becomes the one shown after it stopped being that.
void showFolder(QFileDialog* dialog, const QString& folder)
{
    dialog->setDirectory(folder);
    dialog->setDirectory(QString());
    dialog->setDirectory(folder);
}

// As a new dialog would be: the caption, filter and folder of this question,
// nothing typed or selected from last time. An empty folder keeps the one last
// visited, and a file's path opens its folder with the file named.
void prepareForQuestion(QFileDialog* dialog, const QString& caption, const QString& directory,
                        const QString& filter)
{
    setWatching(dialog, true);
    dialog->setWindowTitle(caption);
    if (dialog->fileMode() != QFileDialog::Directory)
        dialog->setNameFilter(filter);
    // setText, not clear(): clearing is an edit the field can undo, so the
    // kept field's undo history would hold every path ever typed into it.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(QString());
    if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        if (QItemSelectionModel* selection = list->selectionModel())
            selection->clear();
    if (directory.isEmpty()) {
        if (!lastFolder.isEmpty())
            showFolder(dialog, lastFolder);
        return;
    }
    const QFileInfo info(QDir::current(), directory);
    if (info.isDir()) {
        showFolder(dialog, info.absoluteFilePath());
        return;
    }
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir())
        showFolder(dialog, folder.absoluteFilePath());
    else if (!lastFolder.isEmpty())
        showFolder(dialog, lastFolder);
    dialog->selectFile(info.fileName());
}

// The path chosen, or an empty string for Cancel.
QString ask(FileKind kind, QWidget* parent, const QString& caption, const QString& directory,
            const QString& filter)
{
    if (fileHook)
        return fileHook({kind, caption, directory, filter});
    QFileDialog* dialog = dialogFor(kind, parent);
    prepareForQuestion(dialog, caption, directory, filter);
    // The answer may take the dialog with it (its parent gone meanwhile).
    const QPointer<QFileDialog> alive(dialog);
    const int result = dialog->exec();
    if (!alive)
        return QString();
    lastFolder = dialog->directory().absolutePath();
    const QString chosen =
        result == QDialog::Accepted ? dialog->selectedUrls().value(0).toLocalFile() : QString();
    // Hidden, it watches nothing and shows no folder: its file model would
    // watch the folders it listed or completed a typed path in and, in a
    // thread of its own, read each again whenever a file there is made or
    // replaced, for as long as the program runs. The next question lists its
    // folder afresh.
    setWatching(dialog, false);
    dialog->setDirectory(QString());
    dropUnusedDelegates(dialog);
    return chosen;
}

} // namespace

int exec(QDialog* dialog)
{
    if (!dialogHook)
        return dialog->exec();
    // The answer may take the dialog with it (its parent gone meanwhile).
    const QPointer<QDialog> alive(dialog);
    dialog->show();
    const int result = dialogHook(dialog);
    if (alive)
        dialog->hide();
    return result;
}

QAction* execMenu(QMenu* menu, const QPoint& globalPos)
{
    if (!menuHook)
        return menu->exec(globalPos);
    // As the real popup does: the chosen entry fires (and the menu reports it).
    QAction* chosen = menuHook(menu);
    if (chosen)
        chosen->activate(QAction::Trigger);
    return chosen;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return ask(FileKind::Open, parent, caption, directory, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    return ask(FileKind::Save, parent, caption, directory, filter);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    return ask(FileKind::Folder, parent, caption, directory, QString());
}

DialogHook setDialogHook(DialogHook hook)
{
    return std::exchange(dialogHook, std::move(hook));
}

MenuHook setMenuHook(MenuHook hook)
{
    return std::exchange(menuHook, std::move(hook));
}

FileHook setFileHook(FileHook hook)
{
    return std::exchange(fileHook, std::move(hook));
}

} // namespace ModalSeam
