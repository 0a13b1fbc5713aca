/*
 * Implements the line edit with an empty context-menu handler, so a right click shows nothing.
 */
#include "gui/widgets/CustomLineEdit.h"

CustomLineEdit::CustomLineEdit(QWidget* parent) : QLineEdit(parent) {}

CustomLineEdit::~CustomLineEdit() = default;

void CustomLineEdit::contextMenuEvent(QContextMenuEvent*) {}
