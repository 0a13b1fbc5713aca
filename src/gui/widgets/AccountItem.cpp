/*
 * Implements one removable row: a name label, a stretch and a close button, at a fixed width of
 * 160. setAccount stores the index and name that both signals carry back, so they must be set
 * before the row is used. The row never removes anything itself; it only reports.
 */
#include "gui/widgets/AccountItem.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

QIcon AccountItem::defaultCloseIcon()
{
    return QIcon(QStringLiteral(":ThirdPartyResources/images/close.png"));
}

AccountItem::AccountItem(QWidget* parent, const QIcon& closeIcon)
    : QWidget(parent), label(new QLabel(this)), button(new QToolButton(this))
{
    button->setFixedSize(15, 15);
    // A null icon falls back to the resource image, which is loaded anew on each such call.
    button->setIcon(closeIcon.isNull() ? defaultCloseIcon() : closeIcon);
    connect(button, &QToolButton::clicked, this, &AccountItem::onRemoveAccount);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(button);
    layout->setContentsMargins(12, 10, 30, 10);

    setCursor(Qt::PointingHandCursor);
    setFixedWidth(160);
}

AccountItem::~AccountItem() = default;

void AccountItem::setAccount(int newIndex, const QString& newName)
{
    index = newIndex;
    name = newName;
    label->setText(newName + QLatin1Char(' '));
}

void AccountItem::setType(const QString& newKind)
{
    kind = newKind;
}

int AccountItem::getIndex() const
{
    return index;
}

void AccountItem::onRemoveAccount()
{
    emit signalRemoveAccount(index, name);
}

void AccountItem::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    QWidget::mousePressEvent(event);
}

void AccountItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Emits only after a press on this row. Clearing the flag means a later release without a
    // fresh press does nothing.
    if (pressed) {
        emit signalShowAccountInfo(index, name);
        pressed = false;
    }
    QWidget::mouseReleaseEvent(event);
}
