/*
 * Builds the preset sidebar's form: a scroll area filling the widget, holding a grid whose first
 * two rows are the title rows of the local and the user configuration lists, each a label and an
 * 18-pixel add button. An expanding spacer in row 2 pushes the content up, and a plain widget sits
 * in row 4. The caller passes the widget's sheet, with kFormSheet used when it is empty, and a
 * rows sheet appended to the contents' push-button rule. retranslateUi then sets fixed texts, and
 * connectSlotsByName wires slots named after the objects.
 */
#include "gui/sidebar/Ui_Workspace.h"

#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kFormSheet =
    "QPushButton { background-color: rgb(100, 100, 100); color: rgb(216, 216, 216); }\n"
    "QMessageBox { background-color: rgb(0, 0, 0); color: rgb(216, 216, 216);border: 2px "
    "solid rgb(56, 56, 56); font-size: 14px; }\n"
    "QPushButton { color: rgb(216,216,216); }";

const char* const kAddButtonSheet =
    "QPushButton\n{\n\tborder:none;\n\tbackground-color: rgb(0, 0, 0);\n"
    "\timage: url(:ThirdPartyResources/images/add1.png);\n}\n"
    "QPushButton:hover\n{\n\tborder: 2px solid gray;\n    border-radius: 5px;\n}";

const char* const kPushButtonRule =
    "QPushButton { background-color: rgb(100, 100, 100); color: rgb(216, 216, 216); }";

// A 12-point gray title label; the parent owns it.
QLabel* titleLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200);"));
    return label;
}

// A flat add button fixed at 18 by 18 pixels, drawn by the image in kAddButtonSheet rather than by
// text.
CustomPushButton* addButton(QWidget* parent, const char* name)
{
    auto* button = new CustomPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
    button->setSizePolicy(policy);
    button->setMinimumSize(18, 18);
    button->setMaximumSize(18, 18);
    button->setStyleSheet(QString::fromLatin1(kAddButtonSheet));
    button->setFlat(true);
    return button;
}

QHBoxLayout* titleRow(const char* name, int top, QLabel* label, CustomPushButton* button)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(2);
    row->setObjectName(QString::fromLatin1(name));
    // Right margin 6, and a bottom of -1, which keeps the style's default; the first row gets a
    // top margin of 8 and the second 0.
    row->setContentsMargins(9, top, 6, -1);
    row->addWidget(label);
    // Two expanding spacers between the label and the button push the button to the right edge.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(button);
    return row;
}

} // namespace

void Ui_Workspace::setupUi(QWidget* Workspace, const QString& styleSheet, const QString& rowsSheet)
{
    // Keeps a name given earlier; connectSlotsByName below depends on these object names.
    if (Workspace->objectName().isEmpty())
        Workspace->setObjectName(QString::fromUtf8("Workspace"));
    Workspace->resize(172, 526);
    // An empty styleSheet falls back to kFormSheet.
    Workspace->setStyleSheet(!styleSheet.isEmpty() ? styleSheet : QString::fromUtf8(kFormSheet));
    verticalLayout_4 = new QVBoxLayout(Workspace);
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setObjectName(QString::fromUtf8("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    scrollArea = new CustomScrollArea(Workspace);
    scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
    scrollArea->setStyleSheet(QString::fromUtf8("background-color: rgb(0, 0, 0);\n") +
                              QString::fromLatin1(kPushButtonRule));
    // The contents are resized with the area, so the geometry set below is only the starting size.
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QString::fromUtf8("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 170, 524));
    // The rows' look with it from the start: added once the title rows below are
    // styled (when the area first sizes them), it would style them again.
    scrollAreaWidgetContents->setStyleSheet(QString::fromLatin1(kPushButtonRule) + rowsSheet);
    gridLayout_3 = new QGridLayout(scrollAreaWidgetContents);
    gridLayout_3->setObjectName(QString::fromUtf8("gridLayout_3"));
    gridLayout_3->setContentsMargins(0, 0, 0, -1);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(10);
    verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
    label = titleLabel(scrollAreaWidgetContents, "label");
    PButton_Add = addButton(scrollAreaWidgetContents, "PButton_Add");
    horizontalLayout = titleRow("horizontalLayout", 8, label, PButton_Add);
    verticalLayout->addLayout(horizontalLayout);
    gridLayout_3->addLayout(verticalLayout, 0, 0, 1, 1);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
    label_2 = titleLabel(scrollAreaWidgetContents, "label_2");
    PButton_Add_2 = addButton(scrollAreaWidgetContents, "PButton_Add_2");
    horizontalLayout_2 = titleRow("horizontalLayout_2", 0, label_2, PButton_Add_2);
    verticalLayout_2->addLayout(horizontalLayout_2);
    gridLayout_3->addLayout(verticalLayout_2, 1, 0, 1, 1);

    // Takes up the spare height under the title rows so that they stay at the top.
    gridLayout_3->addItem(new QSpacerItem(167, 288, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0, 1,
                          1);

    widget = new QWidget(scrollAreaWidgetContents);
    widget->setObjectName(QString::fromUtf8("widget"));
    // Row 3 is left empty.
    gridLayout_3->addWidget(widget, 4, 0, 1, 1);

    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_4->addWidget(scrollArea);

    // Runs after every widget exists, since it sets the texts of label and label_2.
    retranslateUi(Workspace);

    // Must come last: it connects Workspace slots named on_<object>_<signal> to the objects found
    // by those names.
    QMetaObject::connectSlotsByName(Workspace);
}

void Ui_Workspace::retranslateUi(QWidget* Workspace)
{
    Workspace->setWindowTitle(QCoreApplication::translate("Workspace", "Form", nullptr));
    // Fixed Chinese titles that are not passed through translate.
    label->setText(QString::fromUtf8("本地配置"));
    // Empty text, so the button shows only its style-sheet image.
    PButton_Add->setText(QString());
    label_2->setText(QString::fromUtf8("用户配置"));
    PButton_Add_2->setText(QString());
}
