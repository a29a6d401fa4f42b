#pragma once

#include "Wizards/Wizard.h"

// Follows the printer's check whether the loaded material suits a newly
// inserted hot-end cartridge, and asks before it unloads a material that
// does not.
class CheckCartridgeMaterialCompatibilityWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY";

    explicit CheckCartridgeMaterialCompatibilityWizard(GuiScreen* parent);
};
