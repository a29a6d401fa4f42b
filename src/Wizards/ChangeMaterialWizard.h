#pragma once

#include "Wizards/Wizard.h"

// Follows the printer's procedure that changes, loads, unloads or selects the
// material of one feeder. Every action shows the same pages; the service
// decides which steps a run takes.
class ChangeMaterialWizard : public Wizard
{
public:
    enum Action
    {
        CHANGE = 0, // "CHANGE_MATERIAL_WIZARD"
        LOAD = 1,   // "LOAD_MATERIAL_WIZARD"
        SELECT = 2, // "SELECT_MATERIAL_WIZARD"
        UNLOAD = 3, // "UNLOAD_MATERIAL_WIZARD"
    };

    // welcomeCount: how many pages the wizard counts for in the welcome
    // setup's progress line (2 inside the welcome setup, 1 elsewhere).
    ChangeMaterialWizard(GuiScreen* parent, Action action, int welcomeCount);

    // The procedure key of an action.
    static char const* procedureKey(Action action);
};
