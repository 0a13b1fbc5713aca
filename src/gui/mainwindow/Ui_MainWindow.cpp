/*
 * Builds the main window's widget tree in code: a sidebar column (logo over the Workspace) beside
 * a vertical splitter whose top pane holds the title strip, the chart host and the layer switches,
 * and whose bottom pane is a scroll area with the preamp row, the band rows and the add row. The
 * band rows come from one builder, buildBandRow, driven by the KO_BAND_ROWS list: setupBandRow
 * expands it into a switch that creates a row and stores each widget in the Ui member of the same
 * name, and bandRow expands the same list into a BandRowWidgets record. setupUi must run before
 * anything else; it ends by calling retranslateUi, which fills every text, including the
 * filter-type items that are created empty. Style sheets are mostly set on a parent before its
 * children are made, as the inline comments explain.
 */
#include "gui/mainwindow/Ui_MainWindow.h"

#include "core/device/BandEditRows.h"
#include "core/model/FilterTypeTable.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/CustomScrollArea.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used as the unbounded side of a maximum size, with the value of Qt's QWIDGETSIZE_MAX, so
// setMaximumSize(kMax, 60) limits only the height.
constexpr int kMax = 16777215;

// Set on the QMainWindow itself by applyWindowSheet, so these type rules reach every widget in the
// window unless a nearer sheet overrides them; labels and the status bar get a black background
// with light grey text.
const char* const kWindowSheet =
    "QWidget{background-color: rgb(46, 46, 46);}\n"
    "QStatusBar{background-color: rgb(0, 0, 0);color: rgb(216, 216, 216);}\n"
    "QStatusBar::separator{background: red;}\n"
    "QLabel{background-color: rgb(0, 0, 0);color: rgb(216, 216, 216);}\n"
    "QMessageBox{background-color: rgb(0, 0, 0);color: rgb(216, 216, 216);border: 2px solid rgb(56, 56, 56);"
    "font-size: 14px;}\n"
    "QPushButton{color: rgb(216,216,216);}";

// Handed to the Workspace constructor; the #widget rule matches the sidebar by its object name
// "widget", and with the right, left and top sides black only its bottom edge shows grey.
const char* const kSidebarSheet =
    "QWidget{background-color: rgb(0, 0, 0);border: 0px solid gray;}\n"
    "#widget{background-color: rgb(0, 0, 0);border: 1px solid rgb(56,56,56);border-right-color: black;"
    "border-left-color: black;border-top-color: black;}";

// Covers the splitter handle and the scroll area below it: the handle's black left and right sides
// leave grey lines only above and below it, and the scroll area shows only a grey bottom edge.
const char* const kSplitterSheet =
    "QSplitter::handle{border: 1px solid rgb(56,56,56);background-color: rgb(0,0,0);border-left-color: black;"
    "border-right-color: black;}\n"
    "QScrollArea{background-color: rgb(0, 0, 0);border: 2px solid rgb(56,56,56);border-right-color: black;"
    "border-left-color: black;border-top-color: black;}";

// The black strip goes on the title and layer-switch strips; the text colour is captionLabel's
// default sheet and also the preamp gain field's.
const char* const kBlackStrip = "background-color: rgb(0, 0, 0);";
const char* const kTextColour = "color: rgb(216, 216, 216);";

// The band rows' combos, remove buttons and enable boxes take their look from
// here: one sheet parsed once (the boxes' indicator pictures loaded once),
// instead of one per widget, each parsed and matched on its own. The panel's
// only other button (adding a band) has its own sheet, which sets all these
// properties. A box locked or unlocked later gets a sheet of its own over this.
const char* const kBandPanelSheet =
    "QWidget{background-color: rgb(0, 0, 0);border: 0px solid grey;}\n"
    "QLineEdit{background-color: rgb(0, 0, 0);border: 1px solid rgb(80,80,80);color: rgb(216,216,216);}\n"
    "QGroupBox{border: 2px solid rgb(56,56,56);border-right-color: black;border-left-color: black;"
    "border-top-color: black;}\n"
    "QComboBox{border: none;color: rgb(216,216,216);}\n"
    "QComboBox[hasFocus=\"false\"]{border: none;color: rgb(216,216,216);}\n"
    "QComboBox[hasFocus=\"true\"]{color: rgb(216,216,216);border: 2px solid rgb(172,172,172);"
    "border-radius: 5px;}\n"
    "QComboBox::drop-down{border: none;}\n"
    "QComboBox::down-arrow{image: url(:ThirdPartyResources/images/down_arrow.png);width: 10px;}\n"
    "QComboBox QAbstractItemView{outline: 0px solid gray;border: 1px solid rgb(172,172,172);"
    "color: rgb(216,216,216);background-color: rgb(0,0,0);selection-background-color: rgb(66,66,66);}\n"
    "QComboBox QAbstractItemView::item{height: 25px;padding-top: 2px;padding-bottom: 2px;}\n"
    "QComboBox QAbstractItemView::item:hover{color: rgb(216,216,216);background-color: rgb(66,66,66);}\n"
    "QComboBox QAbstractItemView::item:selected{color: rgb(216,216,216);background-color: rgb(66,66,66);}\n"
    "QPushButton{border: none;image: url(:ThirdPartyResources/images/close1.png);}\n"
    "QPushButton:hover{border: 2px solid rgb(56,56,56);border-radius: 5px;}\n"
    "QCheckBox::indicator{width: 22px;height: 22px;padding-top: 2px;padding-bottom: 2px;}\n"
    "QCheckBox::indicator:unchecked{image: url(:ThirdPartyResources/images/1-unchecked.png);}\n"
    "QCheckBox::indicator:checked{image: url(:ThirdPartyResources/images/1-checked.png);}";

// The row-number cell at the left of the preamp row and of each band row: light text on a dark
// grey fill.
const char* const kNumberLabelSheet =
    "QLabel{color: rgb(216, 216, 216);border-color: rgb(255, 255, 255);background-color: rgb(56, 56, 56);}";

// Set only on band 11's row box, by the last step of buildBandRow.
const char* const kBand11Sheet =
    "QGroupBox{border: 2px solid rgb(56,56,56);border-right-color: black;border-left-color: black;"
    "border-top-color: black;}\n"
    "border-bottom-color: 0px solid rgb(56,56,56);";

// The add row's box, with a 0 px border; restyleGroupBox applies it so the box's frame margins
// follow that border.
const char* const kAddRowSheet = "QGroupBox{border: 0px solid rgb(56,56,56);border-right-color: black;"
                                 "border-left-color: black;border-top-color: black;}";

// Builds a borderless button sheet that draws the named picture from the images folder, e.g.
// "close.png" gives url(:ThirdPartyResources/images/close.png), with a 2 px grey rounded frame on
// hover.
QString titleButtonSheet(const char* icon)
{
    return QStringLiteral("QPushButton{border: none;image: url(:ThirdPartyResources/images/%1);}\n"
                          "QPushButton:hover{border: 2px solid gray;border-radius: 5px;}")
        .arg(QLatin1String(icon));
}

// A band field's panel (the band panel's QLineEdit rule: black, square
// 1 px border) covers every pixel of the field, and the panel is black under
// a band's knobs: marked opaque, a new value repaints the field and the knob
// alone instead of every widget they sit in.
void opaquePanel(QLineEdit* edit)
{
    edit->setAttribute(Qt::WA_OpaquePaintEvent);
}

void onBandPanel(KnobWidget* knob)
{
    knob->setOpaqueBackground(QColor(0, 0, 0));
}

// Pins the minimum and maximum to the same size so no layout can grow or shrink the widget; e.g.
// fixSize(fk, 40, 40) keeps each knob at 40 by 40.
void fixSize(QWidget* w, int width, int height)
{
    w->setMinimumSize(width, height);
    w->setMaximumSize(width, height);
}

// Fixed in both directions with zero stretch; the widget's current height-for-width flag is copied
// over rather than reset.
void fixedPolicy(QWidget* w)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
    w->setSizePolicy(policy);
}

// Copies the widget's current font and changes only its point size, so the family and other
// attributes it inherited stay.
void setPointSize(QWidget* w, int points)
{
    QFont font = w->font();
    font.setPointSize(points);
    w->setFont(font);
}

// Always 20 px high and expanding sideways; the width is only a size hint, so these spacers take
// up the width left over in their row.
QSpacerItem* hSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// A square, flat, fixed-size picture button; its object name is what connectSlotsByName matches
// against on_<name>_<signal> slots.
CustomPushButton* titleButton(QWidget* parent, const char* name, int side, const char* icon)
{
    auto* button = new CustomPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    fixedPolicy(button);
    fixSize(button, side, side);
    button->setFlat(true);
    button->setStyleSheet(titleButtonSheet(icon));
    return button;
}

// Given as the widget is made: set once it has been styled, a sheet styles it again.
const char* const kMenuButtonSheet = "QToolButton{color: rgb(216, 216, 216);border: 2px solid rgb(56,56,56);"
                                     "border-radius: 5px;border:none;}"
                                     "QToolButton:hover{border: 2px solid gray;border-radius: 5px;}"
                                     "QToolButton::menu-indicator{image: none;}";

// A text tool button at 11 pt whose sheet also hides the menu arrow; its text comes later from
// retranslateUi.
QToolButton* menuButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setStyleSheet(QString::fromLatin1(kMenuButtonSheet));
    // the maximum below the minimum is how the form has it
    button->setMinimumSize(60, 25);
    button->setMaximumSize(30, 25);
    setPointSize(button, 11);
    return button;
}

// A layer's switch: its caption in the layer's colour beside a picture of its state.
QString layerBoxSheet(const char* colour)
{
    // %1 is a whole declaration such as "color: rgb(255,0,0);", placed inside the QCheckBox rule,
    // so each layer's caption gets its own colour while all share the 40 by 30 closed and open
    // indicator pictures.
    return QStringLiteral(
               "QCheckBox{spacing: 2px;%1}"
               "QCheckBox::indicator{width: 40px;height: 30px;padding-top: 10px;padding-bottom: 5px;}"
               "QCheckBox::indicator:unchecked{image: "
               "url(:ThirdPartyResources/images/ic-checkbox-close_2_3.png);}"
               "QCheckBox::indicator:checked{image: "
               "url(:ThirdPartyResources/images/ic-checkbox-open_1.png);}")
        .arg(QLatin1String(colour));
}

// The two widths bound only the width; the height stays free up to kMax.
CustomCheckBox* layerBox(QWidget* parent, const char* name, const char* colour, int minWidth, int maxWidth)
{
    auto* box = new CustomCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(layerBoxSheet(colour));
    box->setMinimumSize(minWidth, 0);
    box->setMaximumSize(maxWidth, kMax);
    return box;
}

// Defaults to the light text colour; the band rows' gain caption passes kActiveGainSheet instead.
QLabel* captionLabel(QWidget* parent, const char* name, const char* sheet = kTextColour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(sheet));
    return label;
}

// A row box of exactly 60 px height and free width, the same size the preamp and add rows are
// given by hand.
QGroupBox* rowBox(QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumSize(0, 60);
    box->setMaximumSize(kMax, 60);
    return box;
}

// Margins are 1 left, 1 top, 2 bottom, and -1 on the right, which leaves that side at the style's
// default margin.
QHBoxLayout* rowLayout(QGroupBox* box, const char* name)
{
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(8);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(1, 1, -1, 2);
    return layout;
}

// Made without a parent; it is taken over by the row layout when added with addLayout.
QHBoxLayout* innerLayout(const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// Where one band row's members live, with their object names.
struct BandRowMembers
{
    // Each pointer field addresses the Ui_MainWindow member that buildBandRow fills, and the name
    // after it becomes that widget's object name; setupBandRow takes both from the same macro
    // argument, so an object name equals its member's identifier.
    QGroupBox** gb;
    const char* gbName;
    QHBoxLayout** hl;
    const char* hlName;
    QHBoxLayout** hlE;
    const char* hlEName;
    QHBoxLayout** hlF;
    const char* hlFName;
    QHBoxLayout** hlG;
    const char* hlGName;
    QHBoxLayout** hlQ;
    const char* hlQName;
    QLabel** num;
    const char* numName;
    CustomCheckBox** cb;
    const char* cbName;
    QComboBox** type;
    const char* typeName;
    QComboBox** cap;
    const char* capName;
    Balance2** fk;
    const char* fkName;
    CustomLineEdit** fe;
    const char* feName;
    QLabel** gc;
    const char* gcName;
    Balance1** gk;
    const char* gkName;
    CustomLineEdit** ge;
    const char* geName;
    QLabel** qc;
    const char* qcName;
    Balance** qk;
    const char* qkName;
    CustomLineEdit** qe;
    const char* qeName;
    CustomPushButton** rm;
    const char* rmName;
};

// Builds one band row in a fixed order: item 0 of the row layout is the number cell, 1 the enable
// box and filter type, 2 a spacer, 3 the frequency caption, knob and field, 4 a spacer, 5 the gain
// group, 6 a spacer, 7 the Q group and the remove button; each widget is stored in its member as
// soon as it is made.
void buildBandRow(int band, QWidget* parent, const BandRowMembers& s)
{
    QGroupBox* gb = rowBox(parent, s.gbName);
    *s.gb = gb;
    QHBoxLayout* hl = rowLayout(gb, s.hlName);
    *s.hl = hl;

    auto* num = new QLabel(gb);
    num->setObjectName(QString::fromLatin1(s.numName));
    num->setMinimumSize(25, 0);
    // retranslateUi writes band + 1 into this cell, so band 8 shows " 9 " at 12 pt while band 9
    // and later, with two-digit numbers such as " 10 ", use 9 pt.
    setPointSize(num, band >= 9 ? 9 : 12);
    num->setStyleSheet(QString::fromLatin1(kNumberLabelSheet));
    num->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    *s.num = num;
    hl->addWidget(num);

    QHBoxLayout* hlE = innerLayout(s.hlEName);
    *s.hlE = hlE;
    auto* cb = new CustomCheckBox(gb);
    cb->setObjectName(QString::fromLatin1(s.cbName));
    *s.cb = cb;
    hlE->addWidget(cb);
    auto* type = new QComboBox(gb);
    // One empty item per FilterTypeTable entry; retranslateUi sets the texts by the same index, so
    // item i is always table entry i and both loops must use the same count.
    for (int i = 0; i < FilterTypeTable::count(); ++i)
        type->addItem(QString());
    type->setObjectName(QString::fromLatin1(s.typeName));
    type->setMinimumSize(120, 25);
    type->setMaximumSize(140, kMax);
    *s.type = type;
    hlE->addWidget(type);
    hl->addLayout(hlE);
    hl->addItem(hSpacer(40));

    QHBoxLayout* hlF = innerLayout(s.hlFName);
    *s.hlF = hlF;
    auto* cap = new QComboBox(gb);
    // Two empty items, which retranslateUi names "Center frequency" (index 0) and "Corner
    // frequency" (index 1).
    cap->addItem(QString());
    cap->addItem(QString());
    cap->setObjectName(QString::fromLatin1(s.capName));
    cap->setMinimumSize(130, 25);
    cap->setMaximumSize(140, kMax);
    *s.cap = cap;
    hlF->addWidget(cap);
    auto* fk = new Balance2(gb);
    fk->setObjectName(QString::fromLatin1(s.fkName));
    fixSize(fk, 40, 40);
    // Black, the band panel's own background colour.
    onBandPanel(fk);
    *s.fk = fk;
    hlF->addWidget(fk);
    auto* fe = new CustomLineEdit(gb);
    fe->setObjectName(QString::fromLatin1(s.feName));
    fe->setMinimumSize(60, 0);
    fe->setMaximumSize(65, 20);
    opaquePanel(fe);
    *s.fe = fe;
    hlF->addWidget(fe);
    hl->addLayout(hlF);
    hl->addItem(hSpacer(40));

    QHBoxLayout* hlG = innerLayout(s.hlGName);
    *s.hlG = hlG;
    // The gain caption and the gain field below share kActiveGainSheet.
    QLabel* gc = captionLabel(gb, s.gcName, kActiveGainSheet);
    fixSize(gc, 40, 20);
    gc->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    *s.gc = gc;
    hlG->addWidget(gc);
    auto* gk = new Balance1(gb);
    gk->setObjectName(QString::fromLatin1(s.gkName));
    fixSize(gk, 40, 40);
    onBandPanel(gk);
    *s.gk = gk;
    hlG->addWidget(gk);
    auto* ge = new CustomLineEdit(gb);
    ge->setObjectName(QString::fromLatin1(s.geName));
    ge->setStyleSheet(QString::fromLatin1(kActiveGainSheet));
    fixSize(ge, 60, 20);
    opaquePanel(ge);
    *s.ge = ge;
    hlG->addWidget(ge);
    hl->addLayout(hlG);
    hl->addItem(hSpacer(40));

    QHBoxLayout* hlQ = innerLayout(s.hlQName);
    *s.hlQ = hlQ;
    QLabel* qc = captionLabel(gb, s.qcName);
    qc->setMinimumSize(60, 0);
    qc->setMaximumSize(60, kMax);
    qc->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    *s.qc = qc;
    hlQ->addWidget(qc);
    auto* qk = new Balance(gb);
    qk->setObjectName(QString::fromLatin1(s.qkName));
    fixSize(qk, 40, 40);
    onBandPanel(qk);
    *s.qk = qk;
    hlQ->addWidget(qk);
    auto* qe = new CustomLineEdit(gb);
    qe->setObjectName(QString::fromLatin1(s.qeName));
    fixSize(qe, 65, 20);
    opaquePanel(qe);
    *s.qe = qe;
    hlQ->addWidget(qe);
    // Given no sheet of its own: its picture and hover frame come from the band panel's
    // QPushButton rule.
    auto* rm = new CustomPushButton(gb);
    rm->setObjectName(QString::fromLatin1(s.rmName));
    fixedPolicy(rm);
    rm->setMinimumSize(20, 20);
    rm->setMaximumSize(25, 25);
    rm->setFlat(true);
    *s.rm = rm;
    hlQ->addWidget(rm);
    hl->addLayout(hlQ);

    // These indices are the three spacers (items 2, 4 and 6 counted above), so extra row width is
    // shared equally between the gaps and the groups keep their sizes.
    hl->setStretch(2, 1);
    hl->setStretch(4, 1);
    hl->setStretch(6, 1);

    // Applied after the row is complete, on top of the panel-wide QGroupBox rule.
    if (band == 11)
        gb->setStyleSheet(QString::fromLatin1(kBand11Sheet));
}

// Translates under the fixed context "MainWindow" with no disambiguation, so catalogue entries
// must be filed under that context.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text, nullptr);
}

// A group box takes its frame's margins from its style when the style
// changes, not when it is first styled: styled once already, setting its sheet
// is such a change, and the margins follow the sheet's border.
void restyleGroupBox(QGroupBox* box, const QString& sheet)
{
    box->ensurePolished();
    box->setStyleSheet(sheet);
}

// The thin scroll bars of the dark window, for the sidebar and the band panel.
QString scrollBarSheet()
{
    QFile file(QStringLiteral(":/ThirdPartyResources/qss/whiteScrollbar.qss"));
    // If the resource can't be opened the result is empty, and the two widgets it is given to get
    // no scroll bar rules from it; setupUi reads it once and reuses the text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// KO_BAND_ROWS invokes the macro once per listed row, each expanding into one case; a band number
// not in the list builds nothing.
void Ui_MainWindow::setupBandRow(int band)
{
    switch (band) {
#define KO_BUILD_BAND_ROW(n, slotRow, gb, hl, hlE, hlF, hlG, hlQ, num, cb, type, cap, fk, fe, gc, gk, ge,    \
                          qc, qk, qe, rm)                                                                    \
    case n:                                                                                                  \
        buildBandRow(n, scrollAreaWidgetContents,                                                            \
                     BandRowMembers{&gb,  #gb,  &hl,  #hl,  &hlE, #hlE, &hlF,  #hlF,  &hlG, #hlG,            \
                                    &hlQ, #hlQ, &num, #num, &cb,  #cb,  &type, #type, &cap, #cap,            \
                                    &fk,  #fk,  &fe,  #fe,  &gc,  #gc,  &gk,   #gk,   &ge,  #ge,             \
                                    &qc,  #qc,  &qk,  #qk,  &qe,  #qe,  &rm,   #rm});                        \
        break;
        KO_BAND_ROWS(KO_BUILD_BAND_ROW)
#undef KO_BUILD_BAND_ROW
    default:
        break;
    }
}

// Expands the same list into a record of the row's widgets plus BandEditRows::row(n); any other
// number gets a default-constructed record, so bandCount must not exceed the listed rows, since
// setupUi and retranslateUi both use the record's widgets.
BandRowWidgets Ui_MainWindow::bandRow(int band) const
{
    switch (band) {
#define KO_BAND_ROW_RECORD(n, slotRow, gb, hl, hlE, hlF, hlG, hlQ, num, cb, type, cap, fk, fe, gc, gk, ge,   \
                           qc, qk, qe, rm)                                                                   \
    case n:                                                                                                  \
        return BandRowWidgets{n,  gb, num, cb, type, cap, fk, fe,                                            \
                              gc, gk, ge,  qc, qk,   qe,  rm, BandEditRows::row(n)};
        KO_BAND_ROWS(KO_BAND_ROW_RECORD)
#undef KO_BAND_ROW_RECORD
    default:
        return BandRowWidgets{};
    }
}

void Ui_MainWindow::setupUi(QMainWindow* MainWindow)
{
    // A name the caller already gave is kept; only an unnamed window becomes "MainWindow".
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QString::fromUtf8("MainWindow"));
    // The same as the minimum set below, so the window opens at its smallest allowed size of 1114
    // by 691.
    MainWindow->resize(1114, 691);
    QSizePolicy windowPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    windowPolicy.setHorizontalStretch(0);
    windowPolicy.setVerticalStretch(0);
    windowPolicy.setHeightForWidth(MainWindow->sizePolicy().hasHeightForWidth());
    MainWindow->setSizePolicy(windowPolicy);
    MainWindow->setMinimumSize(1114, 691);
    setPointSize(MainWindow, 9);
    // Set while the window still has no children.
    applyWindowSheet(MainWindow);

    centralwidget = new QWidget(MainWindow);
    centralwidget->setObjectName(QString::fromUtf8("centralwidget"));
    // Set before anything inside exists: widgets styled early (the sidebar's
    // rows, the splitter's panes) are not styled again when a sheet is set
    // above them later.
    const QString scrollBars = scrollBarSheet();
    centralwidget->setStyleSheet(scrollBars);
    // Column 0 holds the logo (row 0) over the sidebar (row 1); the splitter is added later in
    // column 1 spanning both rows.
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setSpacing(1);
    gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label_29 = new QLabel(centralwidget);
    label_29->setObjectName(QString::fromUtf8("label_29"));
    fixSize(label_29, 213, 60);
    // The logo is drawn by the sheet, not by setPixmap; its 213 px width matches the sidebar's
    // fixed width.
    label_29->setStyleSheet(QString::fromUtf8("image: url(:ThirdPartyResources/images/kovalin-090.png);\n"
                                              "background-color: rgb(0, 0, 0);"));
    gridLayout->addWidget(label_29, 0, 0, 1, 1);

    // Its name and sheet given as it is made: set afterwards, they would
    // restyle the whole sidebar, every row in it, once or twice more.
    widget = new Workspace(centralwidget, QString::fromUtf8("widget"), QString::fromLatin1(kSidebarSheet));
    widget->setMinimumSize(213, 570);
    widget->setMaximumSize(213, kMax);
    gridLayout->addWidget(widget, 1, 0, 1, 1);

    splitter = new QSplitter(centralwidget);
    splitter->setObjectName(QString::fromUtf8("splitter"));
    splitter->setStyleSheet(QString::fromLatin1(kSplitterSheet));
    splitter->setFrameShape(QFrame::NoFrame);
    splitter->setFrameShadow(QFrame::Plain);
    splitter->setLineWidth(1);
    // Vertical: the chart group on top, the band panel below; opaque resize redraws both panes
    // while the handle is dragged.
    splitter->setOrientation(Qt::Vertical);
    splitter->setOpaqueResize(true);
    splitter->setHandleWidth(10);

    groupBox = new QGroupBox(splitter);
    groupBox->setObjectName(QString::fromUtf8("groupBox"));
    groupBox->setMinimumSize(780, 410);
    // A 0 px border, so through restyleGroupBox the top pane's frame margins shrink to nothing.
    restyleGroupBox(groupBox, QString::fromUtf8("QGroupBox{border: 0px solid grey;}"));
    verticalLayout_3 = new QVBoxLayout(groupBox);
    verticalLayout_3->setSpacing(1);
    verticalLayout_3->setObjectName(QString::fromUtf8("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    // title row
    widget_2 = new QWidget(groupBox);
    widget_2->setObjectName(QString::fromUtf8("widget_2"));
    widget_2->setMinimumSize(0, 60);
    widget_2->setMaximumSize(kMax, 60);
    widget_2->setStyleSheet(QString::fromLatin1(kBlackStrip));
    // Holds the title label, the settings button and a spacer, then gridLayout_2, added at the end
    // of the title row.
    horizontalLayout_5 = new QHBoxLayout(widget_2);
    horizontalLayout_5->setObjectName(QString::fromUtf8("horizontalLayout_5"));
    horizontalLayout_5->setContentsMargins(1, 0, 2, 0);
    label_4 = new QLabel(widget_2);
    label_4->setObjectName(QString::fromUtf8("label_4"));
    setPointSize(label_4, 11);
    label_4->setStyleSheet(QString::fromUtf8("color: rgb(255, 255, 255);"));
    horizontalLayout_5->addWidget(label_4);
    PButton_Set = titleButton(widget_2, "PButton_Set", 25, "setting.png");
    horizontalLayout_5->addWidget(PButton_Set);
    horizontalLayout_5->addItem(hSpacer(438));

    // Row 0 is a spacer and the minimise, maximise and close buttons; row 1, spanning both
    // columns, is the save button, the three menu buttons and the target and source combos.
    gridLayout_2 = new QGridLayout();
    gridLayout_2->setSpacing(0);
    gridLayout_2->setObjectName(QString::fromUtf8("gridLayout_2"));
    gridLayout_2->setContentsMargins(-1, -1, 4, -1);
    gridLayout_2->addItem(hSpacer(268), 0, 0, 1, 1);
    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setSpacing(10);
    horizontalLayout_4->setObjectName(QString::fromUtf8("horizontalLayout_4"));
    PButton_Set_4 = titleButton(widget_2, "PButton_Set_4", 20, "reduce.png");
    horizontalLayout_4->addWidget(PButton_Set_4);
    PButton_Set_5 = titleButton(widget_2, "PButton_Set_5", 20, "big.png");
    horizontalLayout_4->addWidget(PButton_Set_5);
    PButton_Set_6 = titleButton(widget_2, "PButton_Set_6", 20, "close.png");
    horizontalLayout_4->addWidget(PButton_Set_6);
    gridLayout_2->addLayout(horizontalLayout_4, 0, 1, 1, 1);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
    horizontalLayout->setContentsMargins(-1, -1, -1, 3);
    horizontalLayout->addItem(hSpacer(40));
    PButton_Set_2 = titleButton(widget_2, "PButton_Set_2", 25, "ws_save.png");
    horizontalLayout->addWidget(PButton_Set_2);
    // Texts "Help", "Export" and "Import" are set by retranslateUi.
    toolButton_3 = menuButton(widget_2, "toolButton_3");
    horizontalLayout->addWidget(toolButton_3);
    toolButton_2 = menuButton(widget_2, "toolButton_2");
    horizontalLayout->addWidget(toolButton_2);
    importToolButton = menuButton(widget_2, "importToolButton");
    horizontalLayout->addWidget(importToolButton);
    label_39 = new QLabel(widget_2);
    label_39->setObjectName(QString::fromUtf8("label_39"));
    horizontalLayout->addWidget(label_39);
    label_40 = captionLabel(widget_2, "label_40");
    label_40->setMinimumSize(45, 0);
    horizontalLayout->addWidget(label_40);
    // Paired with the "Target:" caption before it; comboBox below pairs with "SourceFR:".
    targetComboBox = new CustomComboBox(widget_2);
    targetComboBox->setObjectName(QString::fromUtf8("targetComboBox"));
    targetComboBox->setMinimumSize(142, 30);
    targetComboBox->setMaximumSize(140, 30);
    horizontalLayout->addWidget(targetComboBox);
    label_41 = captionLabel(widget_2, "label_41");
    label_41->setMinimumSize(60, 0);
    horizontalLayout->addWidget(label_41);
    comboBox = new CustomComboBox(widget_2);
    comboBox->setObjectName(QString::fromUtf8("comboBox"));
    comboBox->setMinimumSize(142, 30);
    comboBox->setMaximumSize(140, 30);
    horizontalLayout->addWidget(comboBox);
    gridLayout_2->addLayout(horizontalLayout, 1, 0, 1, 2);
    horizontalLayout_5->addLayout(gridLayout_2);
    verticalLayout_3->addWidget(widget_2);

    // chart host: the chart code gives it its layout
    widget_3 = new QWidget(groupBox);
    widget_3->setObjectName(QString::fromUtf8("widget_3"));
    widget_3->setStyleSheet(QString::fromUtf8("QWidget{background-color: rgb(0, 0, 0);}"));
    verticalLayout_3->addWidget(widget_3);

    widget_4 = new QWidget(groupBox);
    widget_4->setObjectName(QString::fromUtf8("widget_4"));
    widget_4->setMaximumSize(kMax, 40);
    widget_4->setStyleSheet(QString::fromLatin1(kBlackStrip));
    horizontalLayout_2 = new QHBoxLayout(widget_4);
    horizontalLayout_2->setObjectName(QString::fromUtf8("horizontalLayout_2"));
    // Tight enough that the last switch's longer caption ("Compensated") fits
    // beside its indicator at the default window width.
    horizontalLayout_2->setSpacing(2);
    // Captions in the layer colours, with texts from retranslateUi: Target, Source FR, Each
    // Filter, Combined Filter, Filtered FR and Raw.
    checkBox_target = layerBox(widget_4, "checkBox_target", "color: rgb(216, 216, 216);", 120, 145);
    horizontalLayout_2->addWidget(checkBox_target);
    checkBox_frequency = layerBox(widget_4, "checkBox_frequency", "color: rgb(255,0,0);", 145, 145);
    horizontalLayout_2->addWidget(checkBox_frequency);
    checkBox_each = layerBox(widget_4, "checkBox_each", "color: rgb(0,200,0);", 145, 145);
    horizontalLayout_2->addWidget(checkBox_each);
    checkBox_EQ = layerBox(widget_4, "checkBox_EQ", "color: rgb(255, 85, 0);", 180, 145);
    horizontalLayout_2->addWidget(checkBox_EQ);
    checkBox_combined = layerBox(widget_4, "checkBox_combined", "color: rgb(0,255,255);", 145, 145);
    horizontalLayout_2->addWidget(checkBox_combined);
    // The Raw/Compensated switch shows its state like the other layers, in an
    // indicator of its own beside the caption.
    checkBox_open = layerBox(widget_4, "checkBox_open", "color: rgb(255, 255, 255);", 100, 145);
    horizontalLayout_2->addWidget(checkBox_open);
    verticalLayout_3->addWidget(widget_4);
    splitter->addWidget(groupBox);

    // band panel
    scrollArea = new CustomScrollArea(splitter);
    scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
    // The same scroll bar text read once above, set on the band panel's scroll area as well.
    scrollArea->setStyleSheet(scrollBars);
    scrollArea->setMinimumSize(880, 200);
    // StrongFocus lets the area take focus both by tab and by click.
    scrollArea->setFocusPolicy(Qt::StrongFocus);
    scrollArea->setWidgetResizable(true);
    // Made without a parent; setWidget below makes the scroll area own it, and with
    // widgetResizable on, this starting geometry is replaced by the viewport's size.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QString::fromUtf8("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 892, 784));
    scrollAreaWidgetContents->setStyleSheet(QString::fromLatin1(kBandPanelSheet));
    // In the scroll area before the rows are made: moved there afterwards,
    // every widget of every row would be styled a second time.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // The preamp row is built by hand: its number " 1 ", an enable box, the "Preamplification"
    // caption, a gain caption, knob and field, and no filter type, frequency, Q or remove button.
    groupBox_4 = new QGroupBox(scrollAreaWidgetContents);
    groupBox_4->setObjectName(QString::fromUtf8("groupBox_4"));
    groupBox_4->setMinimumSize(0, 60);
    groupBox_4->setMaximumSize(kMax, 60);
    horizontalLayout_8 = rowLayout(groupBox_4, "horizontalLayout_8");
    label_5 = new QLabel(groupBox_4);
    label_5->setObjectName(QString::fromUtf8("label_5"));
    label_5->setMinimumSize(25, 0);
    setPointSize(label_5, 12);
    label_5->setStyleSheet(QString::fromLatin1(kNumberLabelSheet));
    label_5->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    horizontalLayout_8->addWidget(label_5);
    horizontalLayout_3 = innerLayout("horizontalLayout_3");
    checkBox = new CustomCheckBox(groupBox_4);
    checkBox->setObjectName(QString::fromUtf8("checkBox"));
    horizontalLayout_3->addWidget(checkBox);
    label_2 = captionLabel(groupBox_4, "label_2");
    horizontalLayout_3->addWidget(label_2);
    horizontalLayout_8->addLayout(horizontalLayout_3);
    horizontalLayout_8->addItem(hSpacer(30));
    horizontalLayout_7 = innerLayout("horizontalLayout_7");
    label_3 = captionLabel(groupBox_4, "label_3");
    fixSize(label_3, 40, 20);
    horizontalLayout_7->addWidget(label_3);
    gbox1_BL1 = new Balance1(groupBox_4);
    gbox1_BL1->setObjectName(QString::fromUtf8("gbox1_BL1"));
    fixSize(gbox1_BL1, 40, 40);
    onBandPanel(gbox1_BL1);
    horizontalLayout_7->addWidget(gbox1_BL1);
    gbox1_lineEdit = new CustomLineEdit(groupBox_4);
    gbox1_lineEdit->setObjectName(QString::fromUtf8("gbox1_lineEdit"));
    fixSize(gbox1_lineEdit, 60, 20);
    // Light text only, not the band rows' kActiveGainSheet.
    gbox1_lineEdit->setStyleSheet(QString::fromLatin1(kTextColour));
    opaquePanel(gbox1_lineEdit);
    horizontalLayout_7->addWidget(gbox1_lineEdit);
    horizontalLayout_8->addLayout(horizontalLayout_7);
    horizontalLayout_8->addItem(hSpacer(400));
    verticalLayout->addWidget(groupBox_4);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
    // Each band is built and its box read back through bandRow; bands 1 and 2 go straight into
    // verticalLayout after the preamp row, the rest into verticalLayout_2, which is added after
    // the loop, so the rows run top to bottom as preamp, 1, 2, 3 and on to bandCount, then the add
    // row.
    for (int band = 1; band <= bandCount; ++band) {
        setupBandRow(band);
        QGroupBox* row = bandRow(band).row;
        if (band <= 2)
            verticalLayout->addWidget(row);
        else
            verticalLayout_2->addWidget(row);
    }
    verticalLayout->addLayout(verticalLayout_2);

    horizontalLayout_13 = new QHBoxLayout();
    horizontalLayout_13->setSpacing(0);
    horizontalLayout_13->setObjectName(QString::fromUtf8("horizontalLayout_13"));
    horizontalLayout_13->setContentsMargins(-1, 0, -1, 0);
    // The add row: its box sits alone in horizontalLayout_13, and the add button is centred
    // between two equal spacers.
    groupBox_23 = new QGroupBox(scrollAreaWidgetContents);
    groupBox_23->setObjectName(QString::fromUtf8("groupBox_23"));
    groupBox_23->setMinimumSize(0, 60);
    groupBox_23->setMaximumSize(kMax, 60);
    restyleGroupBox(groupBox_23, QString::fromLatin1(kAddRowSheet));
    horizontalLayout_136 = rowLayout(groupBox_23, "horizontalLayout_136");
    horizontalLayout_136->addItem(hSpacer(40));
    PButton_AddEQ = titleButton(groupBox_23, "PButton_AddEQ", 25, "add2.png");
    horizontalLayout_136->addWidget(PButton_AddEQ);
    horizontalLayout_136->addItem(hSpacer(40));
    horizontalLayout_13->addWidget(groupBox_23);
    verticalLayout->addLayout(horizontalLayout_13);
    // An expanding vertical spacer last, so when the panel is taller than its rows they stay
    // packed at the top.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    splitter->addWidget(scrollArea);
    gridLayout->addWidget(splitter, 0, 1, 2, 1);

    MainWindow->setCentralWidget(centralwidget);
    statusbar = new QStatusBar(MainWindow);
    statusbar->setObjectName(QString::fromUtf8("statusbar"));
    statusbar->setEnabled(true);
    // 14 pt for the status bar, inherited by any labels placed in it.
    setPointSize(statusbar, 14);
    statusbar->setAutoFillBackground(false);
    // The frameless window is resized at its edges; a size grip would only show
    // as a grey square in the window's colour at the bottom right.
    statusbar->setSizeGripEnabled(false);
    MainWindow->setStatusBar(statusbar);

    // Called only after every widget exists, since it dereferences each one.
    retranslateUi(MainWindow);

    // Last, once every object name is set, so each on_<name>_<signal> slot can find its widget.
    QMetaObject::connectSlotsByName(MainWindow);
}

void Ui_MainWindow::applyWindowSheet(QMainWindow* MainWindow)
{
    const QString sheet = QString::fromLatin1(kWindowSheet);
    // The sheet is set only when it differs from the current one, so a second call on an already
    // styled window leaves it untouched.
    if (MainWindow->styleSheet() != sheet)
        MainWindow->setStyleSheet(sheet);
}

void Ui_MainWindow::retranslateUi(QMainWindow* MainWindow)
{
    // Needs setupUi to have run; each call also puts the band fields back to "632Hz", "0dB" and
    // "0.7070", and the preamp field back to "0dB".
    MainWindow->setWindowTitle(tr("MainWindow"));
    label_29->setText(QString());
    label_4->setText(QString());
    groupBox->setTitle(QString());
    PButton_Set->setText(QString());
    PButton_Set_2->setText(QString());
    toolButton_3->setText(tr("Help"));
    toolButton_2->setText(tr("Export"));
    importToolButton->setText(tr("Import"));
    label_39->setText(QString());
    label_40->setText(tr("Target:"));
    label_41->setText(tr("SourceFR:"));
    PButton_Set_4->setText(QString());
    PButton_Set_5->setText(QString());
    PButton_Set_6->setText(QString());
    checkBox_target->setText(tr("Target"));
    checkBox_frequency->setText(tr("Source FR"));
    checkBox_each->setText(tr("Each Filter"));
    checkBox_EQ->setText(tr("Combined Filter"));
    checkBox_combined->setText(tr("Filtered FR"));
    checkBox_open->setText(tr("Raw"));
    groupBox_4->setTitle(QString());
    label_5->setText(tr(" 1 "));
    checkBox->setText(QString());
    label_2->setText(tr("Preamplification"));
    label_3->setText(tr("Gain:"));
    gbox1_lineEdit->setText(tr("0dB"));
    for (int band = 1; band <= bandCount; ++band) {
        const BandRowWidgets r = bandRow(band);
        r.row->setTitle(QString());
        // The preamp row holds " 1 ", so band 1 shows " 2 " and band 11 shows " 12 ".
        r.numberLabel->setText(QStringLiteral(" %1 ").arg(band + 1));
        r.enableBox->setText(QString());
        for (int i = 0; i < FilterTypeTable::count(); ++i)
            r.typeCombo->setItemText(i, tr(FilterTypeTable::at(i).english));
        r.captionCombo->setItemText(0, tr("Center frequency"));
        r.captionCombo->setItemText(1, tr("Corner frequency"));
        r.freqEdit->setText(tr("632Hz"));
        r.gainCaption->setText(tr("Gain:"));
        r.gainEdit->setText(tr("0dB"));
        r.qCaption->setText(tr("Q factor:"));
        r.qEdit->setText(tr("0.7070"));
        r.removeButton->setText(QString());
    }
    groupBox_23->setTitle(QString());
    PButton_AddEQ->setText(QString());
#if QT_CONFIG(statustip)
    // Built only when Qt was configured with the statustip feature; otherwise the call is left
    // out.
    statusbar->setStatusTip(QString());
#endif
}
