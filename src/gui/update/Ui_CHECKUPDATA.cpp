/*
 * Builds the update window's form in code: setupUi creates each child on the passed widget through
 * small helpers that set object name, geometry and style. It then fills the texts through
 * retranslateUi and wires slots named after those objects. The members stay null until setupUi
 * runs, so retranslateUi must not be called before it. The two exported style strings let other
 * code switch the Update button between its usable and its disabled look.
 */
#include "gui/update/Ui_CHECKUPDATA.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

// Exported for other code. Against the disabled variant, only the text colour and the gray hover
// border differ; the background, radius and font size are the same.
const char* const updateButtonStyle =
    " QPushButton{   background-color: rgb(80, 80, 80);   color: rgb(161, 161, 161);   border:none;   "
    "border-radius: 3px;     font-size: 14px;} QPushButton:hover{   border: 2px solid gray;} ";
const char* const updateButtonDisabledStyle = " QPushButton{   background-color: rgb(80, 80, 80);   color: "
                                              "rgb(61,61,61);   border:none;   border-radius: "
                                              "3px;     font-size: 14px;} ";

namespace {

// Shared by the status and progress lines. A widget's own sheet wins over the form-wide QLabel
// rule, so this colour replaces the lighter one given there.
const char* const statusLineStyle = "color: rgb(153, 153, 148);";
const char* const progressStyle =
    "QProgressBar{ background-color: #2e2e2e; border: none; border-radius: 5px; }"
    "QProgressBar::chunk{ background-color: #009641; border-radius: 5px; }";

// Each child gets parent as its Qt parent, so it is deleted with the window. The object name is
// what connectSlotsByName matches.
QLabel* label(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    return l;
}

QLabel* statusLine(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QLabel* l = label(parent, name, x, y, w, h);
    l->setStyleSheet(QString::fromLatin1(statusLineStyle));
    l->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* progressLine(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QLabel* l = label(parent, name, x, y, w, h);
    l->setStyleSheet(QString::fromLatin1(statusLineStyle));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QProgressBar* bar(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* b = new QProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setStyleSheet(QString::fromLatin1(progressStyle));
    // No percentage is drawn on the bar. The separate progress labels carry the figures, and the
    // value starts at 0 of QProgressBar's default 0 to 100 range.
    b->setTextVisible(false);
    b->setValue(0);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setStyleSheet(QString::fromLatin1(updateButtonStyle));
    return b;
}

} // namespace

void Ui_CHECKUPDATA::setupUi(QWidget* CHECKUPDATA)
{
    // A name the caller already set is kept. The #CHECKUPDATA background rule below then matches
    // only when the widget carries this default name.
    if (CHECKUPDATA->objectName().isEmpty())
        CHECKUPDATA->setObjectName(QStringLiteral("CHECKUPDATA"));
    CHECKUPDATA->resize(460, 200);
    CHECKUPDATA->setMinimumSize(460, 200);
    CHECKUPDATA->setMaximumSize(460, 200);
    // Without this attribute a plain QWidget does not paint a style-sheet background.
    CHECKUPDATA->setAttribute(Qt::WA_StyledBackground, true);
    CHECKUPDATA->setStyleSheet(QStringLiteral(
        "#CHECKUPDATA{ background-color: rgb(31, 31, 31); }"
        "QLabel{ font-size: 14px; color: rgb(216, 216, 216); background-color: rgb(31, 31, 31); }"));

    label_Head1 = label(CHECKUPDATA, "label_Head1", 15, 10, 231, 31);
    label_Head1->setStyleSheet(QStringLiteral("font-size: 18px; color: rgb(216, 216, 216);"));
    label_Version = statusLine(CHECKUPDATA, "label_Version", 30, 60, 400, 25);
    label_UpVersion = statusLine(CHECKUPDATA, "label_UpVersion", 30, 100, 400, 25);
    progressBar = bar(CHECKUPDATA, "progressBar", 30, 140, 401, 16);
    label_Progress = progressLine(CHECKUPDATA, "label_Progress", 80, 160, 301, 21);
    // Shares its row with progressBar and overlaps it. Because it is created later, it stacks
    // above the bar while both are visible.
    pushButton_Update = button(CHECKUPDATA, "pushButton_Update", 28, 140, 131, 40);

    label_Head2 = label(CHECKUPDATA, "label_Head2", 15, 210, 231, 31);
    label_Head2->setStyleSheet(QStringLiteral("font-size: 18px; color: rgb(216, 216, 216);"));
    label_FirmwareVersion = statusLine(CHECKUPDATA, "label_FirmwareVersion", 30, 260, 400, 25);
    label_UpFirmwareProgress = statusLine(CHECKUPDATA, "label_UpFirmwareProgress", 30, 300, 400, 25);
    progressBar_Firmware = bar(CHECKUPDATA, "progressBar_Firmware", 30, 340, 401, 16);
    pushButton_FirmwareUpdate = button(CHECKUPDATA, "pushButton_FirmwareUpdate", 28, 340, 131, 40);
    pushButton_Handmovement = button(CHECKUPDATA, "pushButton_Handmovement", 180, 340, 131, 40);
    label_FirmwareProgress = progressLine(CHECKUPDATA, "label_FirmwareProgress", 80, 360, 301, 21);

    retranslateUi(CHECKUPDATA);
    // Connects slots of CHECKUPDATA named on_<object>_<signal>, for example a slot named
    // on_pushButton_Update_clicked, to these children. Renaming an object breaks that link without
    // any error.
    QMetaObject::connectSlotsByName(CHECKUPDATA);
}

// Each text is a literal, not passed through tr(), so a second call restores the same strings. The
// version and speed values are samples such as Vx.xx.
void Ui_CHECKUPDATA::retranslateUi(QWidget* CHECKUPDATA)
{
    CHECKUPDATA->setWindowTitle(QStringLiteral("Form"));
    label_Head1->setText(QStringLiteral("软件更新"));
    label_Version->setText(QStringLiteral("当前版本：Vx.xx"));
    label_UpVersion->setText(QStringLiteral("可更新版本:Vx.xx"));
    pushButton_Update->setText(QStringLiteral("更新"));
    label_Progress->setText(QStringLiteral("115KB/S - 5.8MB/78.0MB"));
    label_Head2->setText(QStringLiteral("设备固件更新"));
    label_FirmwareVersion->setText(QStringLiteral("当前固件版本：Vx.xx"));
    label_UpFirmwareProgress->setText(QStringLiteral("可更新固件版本:Vx.xx"));
    pushButton_FirmwareUpdate->setText(QStringLiteral("更新固件"));
    pushButton_Handmovement->setText(QStringLiteral("手动更新固件"));
    label_FirmwareProgress->setText(QStringLiteral("115KB/S - 5.8MB/78.0MB"));
}
