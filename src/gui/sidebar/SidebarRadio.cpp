#include "gui/sidebar/SidebarRadio.h"

#include <QDebug>
#include <QMouseEvent>

SidebarRadio::SidebarRadio(QWidget* parent) : QRadioButton(parent) {}

SidebarRadio::~SidebarRadio() = default;

int SidebarRadio::numberOf(const QObject* radio)
{
    if (!radio)
        return -1;
    bool ok = false;
    const int number = radio->objectName().split(QLatin1Char('_')).last().toInt(&ok);
    return ok ? number : -1;
}

void SidebarRadio::receiveDialogInput(QString name)
{
    qDebug() << "Received text from dialog: " << name;
    receivedText = name;
}

// A click selects; it never unselects the row already selected, also when
// the row is alone in its list (where Qt lets a lone radio be unchecked).
void SidebarRadio::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}

void SidebarRadio::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
