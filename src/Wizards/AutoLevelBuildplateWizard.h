#pragma once

#include "Wizards/Wizard.h"

class ChooseBedLevelCorrectionModeWizard;

// Follows the active levelling of the build plate, which the person may
// cancel. The printer may ask afterwards how often to level by itself: the
// wizard of that choice, inside this one, comes in front when it does.
class AutoLevelBuildplateWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "AUTO_LEVEL_BED";

    explicit AutoLevelBuildplateWizard(GuiScreen* parent);

    ChooseBedLevelCorrectionModeWizard* getCorrectionModeWizard() const { return m_correction_mode; }

private:
    ChooseBedLevelCorrectionModeWizard* m_correction_mode;
};
