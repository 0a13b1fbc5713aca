#include "gui/widgets/ModalSeam.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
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

// One open dialog, shown again for each question. A new dialog makes new icons
// each time, and the pictures of them scaled to size stay in the pixmap cache
// under keys nothing finds again. It goes to each question's parent (and dies
// with it, or when the application quits).
QPointer<QFileDialog> openDialog;

QFileDialog* openDialogFor(QWidget* parent)
{
    if (!openDialog) {
        openDialog = new QFileDialog(parent);
        openDialog->setFileMode(QFileDialog::ExistingFile);
        // Gone while the application still stands (its file model runs a thread).
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, openDialog,
                         [] { delete openDialog; });
    } else if (openDialog->parentWidget() != parent) {
        openDialog->setParent(parent, openDialog->windowFlags());
    }
    return openDialog;
}

// As a new dialog would be: the caption, filter and folder of this question,
// nothing typed or selected from last time. An empty folder keeps the one last
// visited, and a file's path opens its folder with the file named.
void prepareForQuestion(QFileDialog* dialog, const QString& caption, const QString& directory,
                        const QString& filter)
{
    dialog->setWindowTitle(caption);
    dialog->setNameFilter(filter);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->clear();
    if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        if (QItemSelectionModel* selection = list->selectionModel())
            selection->clear();
    if (directory.isEmpty())
        return;
    const QFileInfo info(directory);
    if (info.exists() && !info.isDir()) {
        dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    } else {
        dialog->setDirectory(directory);
    }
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
    if (fileHook)
        return fileHook({FileKind::Open, caption, directory, filter});
    QFileDialog* dialog = openDialogFor(parent);
    prepareForQuestion(dialog, caption, directory, filter);
    // The answer may take the dialog with it (its parent gone meanwhile).
    const QPointer<QFileDialog> alive(dialog);
    if (dialog->exec() != QDialog::Accepted || !alive)
        return QString();
    return dialog->selectedUrls().value(0).toLocalFile();
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    if (fileHook)
        return fileHook({FileKind::Save, caption, directory, filter});
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    if (fileHook)
        return fileHook({FileKind::Folder, caption, directory, QString()});
    return QFileDialog::getExistingDirectory(parent, caption, directory);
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
