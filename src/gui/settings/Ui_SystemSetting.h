#pragma once

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The settings window's form: one member per object, each named as the
// object, every widget at a fixed place. Built once by setupUi; owns nothing
// (the Qt parent tree does).
class Ui_SystemSetting
{
public:
    QLabel* label_Head1 = nullptr;
    QLabel* label_PS = nullptr;
    QLabel* label_language = nullptr;
    QComboBox* comboBox = nullptr;
    QLabel* label_dir = nullptr;
    QPushButton* UpdataSave = nullptr;
    QLabel* label_PATH = nullptr;
    QCheckBox* checkBox_firing = nullptr;
    QCheckBox* checkBox_Filrtered = nullptr;
    QCheckBox* checkBox_mute = nullptr;
    QLabel* label_close = nullptr;
    QRadioButton* radioButton_close1 = nullptr;
    QRadioButton* radioButton_close2 = nullptr;
    QCheckBox* checkBox_AotuSave = nullptr;
    QFrame* line_2 = nullptr;
    QLabel* label_Head3 = nullptr;
    QWidget* layoutWidget_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_dev_model = nullptr;
    QLabel* label_dev_hardversion = nullptr;
    QLabel* label_dev_softversion = nullptr;
    QLabel* label_Version = nullptr;
    QFrame* line = nullptr;
    QPushButton* pushButton_check = nullptr;
    QPushButton* pushButton_net = nullptr;
    QPushButton* pushButton_Reset = nullptr;

    void setupUi(QWidget* SystemSetting);
    void retranslateUi(QWidget* SystemSetting);
};
