#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

// The program's message boxes are each made once and shown again for every
// question. The style keeps its pictures of buttons in the pixmap cache per
// palette: a box made anew gives its buttons new palettes, so each showing
// would file a set of pictures that nothing draws again.
namespace MessageBoxes {

// Makes a box once: its icon, sheet and buttons (texts are set per question).
using Make = std::function<void(QMessageBox* box)>;

// The owner's box of this name, made by `make` when first asked for; it goes
// with its owner.
QMessageBox* kept(QWidget* owner, const QString& name, const Make& make);

// Shows the box through the modal seam, `defaultButton` taking Return and
// having the focus as on a new box. The button clicked this time, or nullptr
// when the box was closed without one.
QAbstractButton* ask(QMessageBox* box, QAbstractButton* defaultButton);

// A sheet's background on a button the style draws natively: on every paint
// the sheet derives the bevel's shades from it into a copy of the button's
// palette, and the style files its picture of the button under that copy's
// key, new each time, so every paint adds a picture nothing finds again.
// With the same shades in the button's own palette the copy is the palette
// itself and the picture is found again.
void giveButtonsTheirShades(QWidget* dialog);

} // namespace MessageBoxes
