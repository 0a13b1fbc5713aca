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

    // The context menu and its actions, made when it is first opened.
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
    // Asks for a new name and gives it to the local configuration whose menu
    // was opened: both files, both stores and the radio's text.
    void renameActionTriggered();
    void deleteActionTriggered();
    // The rename dialog, run modally; its name arrives in receivedText.
    void openDialog();
    void receiveDialogInput(QString name);

protected:
    void ensureMenu();
    void mouseMoveEvent(QMouseEvent* event) override;
    void nextCheckState() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
