#pragma once

#include "gui/sidebar/RenameDialog.h"

// Asks for the new name of a device configuration.
class MyDialog2 : public RenameDialog
{
    Q_OBJECT
public:
    explicit MyDialog2(QWidget* parent = nullptr);

public slots:
    void acceptClicked() override;
};
