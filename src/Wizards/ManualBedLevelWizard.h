#pragma once

#include "Wizards/Wizard.h"

// Follows the levelling of the build plate by hand: the knob moves the plate
// towards the Hotcart, the person turns the plate's screws, and the
// calibration card gives the final gap at each corner.
class ManualBedLevelWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "MANUAL_LEVEL_BED_WIZARD";
    // The procedure that the knob runs, and how far one detent moves the
    // plate: up, towards the Hotcart, for a turn forward.
    static constexpr char const* MOVE_PROCEDURE_KEY = "MOVE_BED";
    static constexpr float MOVE_STEP = -0.025f;

    explicit ManualBedLevelWizard(GuiScreen* parent);
};
