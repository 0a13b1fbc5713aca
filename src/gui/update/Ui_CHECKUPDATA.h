#pragma once

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The update window's form: one member per object, each named as the object.
// The firmware section lies below the window's fixed height and is never seen.
class Ui_CHECKUPDATA
{
public:
    QLabel* label_Head1 = nullptr;
    QLabel* label_Version = nullptr;
    QLabel* label_UpVersion = nullptr;
    QPushButton* pushButton_Update = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* label_Progress = nullptr;
    QLabel* label_Head2 = nullptr;
    QLabel* label_FirmwareVersion = nullptr;
    QLabel* label_UpFirmwareProgress = nullptr;
    QProgressBar* progressBar_Firmware = nullptr;
    QPushButton* pushButton_FirmwareUpdate = nullptr;
    QPushButton* pushButton_Handmovement = nullptr;
    QLabel* label_FirmwareProgress = nullptr;

    void setupUi(QWidget* CHECKUPDATA);
    void retranslateUi(QWidget* CHECKUPDATA);
};

// The Update button's look while it can be pressed, and while it cannot.
extern const char* const updateButtonStyle;
extern const char* const updateButtonDisabledStyle;
