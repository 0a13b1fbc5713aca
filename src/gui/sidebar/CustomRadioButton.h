#pragma once

#include <QPointer>
#include <QRadioButton>

class QAction;
class QMenu;

// The radio of one local configuration in the preset sidebar. Its number (the
// local row) is the last "_" part of its object name.
class CustomRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit CustomRadioButton(QWidget* parent = nullptr);
    ~CustomRadioButton() override;

    // The last "_" part of a radio's object name as a decimal number; -1 when it is none.
    static int numberOf(const QObject* radio);

    QMenu* menu = nullptr;
    QAction* importAction = nullptr;
    QAction* renameAction = nullptr;
    QAction* deleteAction = nullptr;
    QString receivedText;

    // The radio whose context menu was opened last; reads as none once it is destroyed.
    static QPointer<CustomRadioButton> currentRightClickedRadioButton;

signals:
    void Input_Index(int index);
    void radio_remove(int index);

public slots:
    void importActionTriggered();
    // The rename dialog of a local configuration is opened from here.
    void renameActionTriggered();
    void deleteActionTriggered();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
