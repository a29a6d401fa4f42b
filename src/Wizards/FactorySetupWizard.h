#pragma once

#include "Wizards/Wizard.h"

// Follows the factory's setup of a new printer: the lift switch is
// calibrated, then the printer goes on to the welcome setup. The lift-switch
// wizard inside it, created before the pages, is in front while its own
// procedure runs.
class FactorySetupWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "FACTORY_SETUP_WIZARD";

    explicit FactorySetupWizard(GuiScreen* parent);
};
