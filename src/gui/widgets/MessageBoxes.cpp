#include "gui/widgets/MessageBoxes.h"

#include "gui/widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

namespace MessageBoxes {

QMessageBox* kept(QWidget* owner, const QString& name, const Make& make)
{
    auto* box = owner->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly);
    if (!box) {
        box = new QMessageBox(owner);
        box->setObjectName(name);
        make(box);
    }
    // Again each time: a sheet set anew on the owner polishes the box again.
    giveButtonsTheirShades(box);
    return box;
}

QAbstractButton* ask(QMessageBox* box, QAbstractButton* defaultButton)
{
    // The box keeps its last answer: only a button clicked this time counts.
    QAbstractButton* answer = nullptr;
    const QMetaObject::Connection clicked = QObject::connect(
        box, &QMessageBox::buttonClicked, [&answer](QAbstractButton* button) { answer = button; });
    if (auto* button = qobject_cast<QPushButton*>(defaultButton))
        box->setDefaultButton(button);
    ModalSeam::exec(box);
    QObject::disconnect(clicked);
    return answer;
}

void giveButtonsTheirShades(QWidget* dialog)
{
    dialog->ensurePolished();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        QPalette palette = button->palette();
        const QColor background = palette.color(QPalette::Button);
        palette.setColor(QPalette::Light, background.lighter(115));
        palette.setColor(QPalette::Midlight, background.lighter(107));
        palette.setColor(QPalette::Dark, background.darker(150));
        palette.setColor(QPalette::Shadow, background.darker(300));
        // An equal palette set again would still be a new one to the style.
        if (palette != button->palette())
            button->setPalette(palette);
    }
}

} // namespace MessageBoxes
