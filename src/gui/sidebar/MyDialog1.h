#pragma once

#include "gui/sidebar/RenameDialog.h"

// Asks for the new name of a local configuration.
class MyDialog1 : public RenameDialog
{
    Q_OBJECT
public:
    explicit MyDialog1(QWidget* parent = nullptr);
};
