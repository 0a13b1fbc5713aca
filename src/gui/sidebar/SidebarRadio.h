#pragma once

#include <QRadioButton>

class QMenu;

// What the local and the device radios of the sidebar share: a click only
// ever selects, a drag does nothing, a number in the object name, and the
// name a rename dialog gave.
class SidebarRadio : public QRadioButton
{
    Q_OBJECT
public:
    explicit SidebarRadio(QWidget* parent = nullptr);
    ~SidebarRadio() override;

    // The last "_" part of a radio's object name as a decimal number; -1 when it is none.
    static int numberOf(const QObject* radio);

    // The context menu, made when it is first opened.
    QMenu* menu = nullptr;
    // The name the rename dialog gave, empty when it was cancelled.
    QString receivedText;

public slots:
    void receiveDialogInput(QString name);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void nextCheckState() override;
};
