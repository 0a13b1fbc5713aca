#pragma once

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class CustomPushButton;
class CustomScrollArea;

// The preset sidebar's form: one member per object, each named as the object.
class Ui_Workspace
{
public:
    QVBoxLayout* verticalLayout_4 = nullptr;
    CustomScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    CustomPushButton* PButton_Add = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_2 = nullptr;
    CustomPushButton* PButton_Add_2 = nullptr;
    QWidget* widget = nullptr;

    // `styleSheet`, when given, replaces the form's own before anything in it is made;
    // `rowsSheet` is added to the sheet of the widget that holds the rows.
    void setupUi(QWidget* Workspace, const QString& styleSheet = QString(),
                 const QString& rowsSheet = QString());
    void retranslateUi(QWidget* Workspace);
};
