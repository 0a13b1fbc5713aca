#include "gui/widgets/ModalSeam.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>

#include <utility>

namespace ModalSeam {
namespace {

DialogHook dialogHook;
MenuHook menuHook;
FileHook fileHook;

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
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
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
