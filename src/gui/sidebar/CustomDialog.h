#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The user-slot chooser of the three-slot models: which of the three user
// configurations the current bands overwrite. The sidebar reads chosenSlot
// once the dialog has closed.
class CustomDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NoSlot = 3; // Cancel, the title bar's close button or Escape

    explicit CustomDialog(QWidget* parent = nullptr);
    ~CustomDialog() override;

    QPushButton* button1 = nullptr;
    QPushButton* button2 = nullptr;
    QPushButton* button3 = nullptr;
    QPushButton* cancelButton = nullptr;
    int chosenSlot = NoSlot; // 0..2 for "config 1".."config 3"
    QLabel* questionLabel = nullptr;

    // 0 Chinese, 1 English; any other value keeps the texts.
    void Language_Change_CustomDialog(int language);

signals:
    void button1Clicked();
    void button2Clicked();
    void button3Clicked();
    void cancelClicked();

public slots:
    void onButton1Clicked();
    void onButton2Clicked();
    void onButton3Clicked();
    void onCancelClicked();

private:
    void setupUi();
};
