#pragma once

#include "Wizards/Wizard.h"

// Follows the calibration of the Z offset with the calibration card: the
// knob moves the build plate until the card drags under the nozzle.
class ManualNozzleOffsetWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "MANUAL_NOZZLE_OFFSET_WIZARD";
    static constexpr char const* MOVE_PROCEDURE_KEY = "MOVE_BED";
    static constexpr float MOVE_STEP = -0.01f;

    explicit ManualNozzleOffsetWizard(GuiScreen* parent);
};
