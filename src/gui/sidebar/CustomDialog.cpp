/*
 * Shows a question above four buttons, three user configurations and Cancel, and records the
 * choice in chosenSlot before the dialog closes: 0 to 2 accept it, Cancel rejects it with NoSlot.
 * The texts start in Chinese, and Language_Change_CustomDialog switches them between the two
 * tables. The constructor applies the style sheet after setupUi, once Cancel has its object name,
 * so the highlight rule can target that button.
 */
#include "gui/sidebar/CustomDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Cancel carries the highlight (the only button with an object name).
const char* const kChooserSheet =
    "QDialog { background-color: #f0f0f0; } QLabel { font-size: 14px; color: #ffffff; } QPushButton { "
    "background-color: #000000; border: 1px solid #ccc; border-radius: 4px; padding: 6px 12px; font-size: "
    "12px; } QPushButton:hover { background-color: #d2d2d2; } QPushButton:pressed { background-color: "
    "#c0c0c0; } QPushButton#%1 { background-color: #4285f4; color: white; border-color: #3367d6; } "
    "QPushButton#%1:hover { background-color: #3367d6; }";

// One language's texts, with slotTexts in the order of button1 to button3.
struct Texts
{
    const char* question;
    const char* slotTexts[3];
    const char* cancel;
};

const Texts kChinese{"请选择导入哪一个用户配置", {"配置1", "配置2", "配置3"}, "取消"};
const Texts kEnglish{
    "Please select which user configuration to import", {"config 1", "config 2", "config 3"}, "Cancel"};

// Makes a button that widens with the row but keeps its natural height; the parent owns it.
QPushButton* slotButton(QWidget* parent, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

CustomDialog::CustomDialog(QWidget* parent) : QDialog(parent)
{
    setupUi();
    // Closing with Escape or the title bar goes through reject, not onCancelClicked, so this is
    // the value the sidebar reads after such a close.
    chosenSlot = NoSlot;
    // arg fills both %1 markers, which gives the selectors QPushButton#cancelButton and
    // QPushButton#cancelButton:hover.
    setStyleSheet(QString::fromLatin1(kChooserSheet).arg(cancelButton->objectName()));
}

CustomDialog::~CustomDialog() = default;

void CustomDialog::setupUi()
{
    setMinimumWidth(300);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    questionLabel = new QLabel(QString::fromUtf8(kChinese.question), this);
    questionLabel->setAlignment(Qt::AlignCenter);
    questionLabel->setMargin(10);

    button1 = slotButton(this, kChinese.slotTexts[0]);
    button2 = slotButton(this, kChinese.slotTexts[1]);
    button3 = slotButton(this, kChinese.slotTexts[2]);
    cancelButton = slotButton(this, kChinese.cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->setContentsMargins(10, 10, 10, 10);
    for (QPushButton* button : {button1, button2, button3, cancelButton})
        row->addWidget(button);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(questionLabel);
    column->addLayout(row);

    connect(button1, &QPushButton::clicked, this, &CustomDialog::onButton1Clicked);
    connect(button2, &QPushButton::clicked, this, &CustomDialog::onButton2Clicked);
    connect(button3, &QPushButton::clicked, this, &CustomDialog::onButton3Clicked);
    connect(cancelButton, &QPushButton::clicked, this, &CustomDialog::onCancelClicked);
}

void CustomDialog::Language_Change_CustomDialog(int language)
{
    // setupUi always starts from kChinese, so a caller that wants English must call this after
    // construction.
    if (language != 0 && language != 1)
        return;
    const Texts& texts = language == 1 ? kEnglish : kChinese;
    questionLabel->setText(QString::fromUtf8(texts.question));
    button1->setText(QString::fromUtf8(texts.slotTexts[0]));
    button2->setText(QString::fromUtf8(texts.slotTexts[1]));
    button3->setText(QString::fromUtf8(texts.slotTexts[2]));
    cancelButton->setText(QString::fromUtf8(texts.cancel));
}

void CustomDialog::onButton1Clicked()
{
    // Set before the signal and accept, so slots on button1Clicked and code after exec both read
    // 0.
    chosenSlot = 0;
    emit button1Clicked();
    accept();
}

void CustomDialog::onButton2Clicked()
{
    chosenSlot = 1;
    emit button2Clicked();
    accept();
}

void CustomDialog::onButton3Clicked()
{
    chosenSlot = 2;
    emit button3Clicked();
    accept();
}

void CustomDialog::onCancelClicked()
{
    chosenSlot = NoSlot;
    emit cancelClicked();
    reject();
}
