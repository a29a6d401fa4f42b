#pragma once

#include "Menus/Components/MultiButtonMenu.h"

// The calibrations a two-Hotcart printer offers from the maintenance menu.
// Each entry starts the wizard that follows its calibration, so an entry is
// listed once its wizard exists.
class CalibrationMenu : public MultiButtonMenu
{
public:
    explicit CalibrationMenu(GuiScreen* parent);

    // Whether the menu offers any calibration besides its return entry.
    bool hasCalibrations() const;
};
