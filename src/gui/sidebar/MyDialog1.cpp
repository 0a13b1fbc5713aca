/*
 * Local-configuration rename dialog; everything comes from RenameDialog.
 */
#include "gui/sidebar/MyDialog1.h"

MyDialog1::MyDialog1(QWidget* parent) : RenameDialog(parent) {}
