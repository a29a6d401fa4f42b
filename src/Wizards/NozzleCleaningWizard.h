#pragma once

#include "Wizards/Wizard.h"

class WizardMultipleChoiceMenu;

// Follows the cleaning of a Hotcart's nozzle by hot and cold pulls: the
// person chooses the Hotcart and the cleaning filament, and is guided
// through the pulls until the pulled filament comes out clean.
class NozzleCleaningWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "NOZZLE_CLEANING_WIZARD";
    // The support page that explains the pulls.
    static constexpr char const* CLEANING_GUIDE_ADDRESS = "support.tavir.example/cleanpc";

    explicit NozzleCleaningWizard(GuiScreen* parent);

    WizardMultipleChoiceMenu* getCartridgeMenu() const { return m_cartridge_menu; }
    WizardMultipleChoiceMenu* getMaterialMenu() const { return m_material_menu; }

private:
    WizardMultipleChoiceMenu* m_cartridge_menu = nullptr;
    WizardMultipleChoiceMenu* m_material_menu = nullptr;
};
