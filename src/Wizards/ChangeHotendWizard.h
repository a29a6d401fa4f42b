#pragma once

#include "Wizards/Wizard.h"

// Follows the printer's procedure that changes, loads or unloads the hot-end
// cartridge of one print head slot. Every action shows the same pages.
class ChangeHotendWizard : public Wizard
{
public:
    enum Action
    {
        CHANGE = 0, // "CHANGE_HOTEND_WIZARD"
        LOAD = 1,   // "LOAD_HOTEND_WIZARD"
        UNLOAD = 2, // "UNLOAD_HOTEND_WIZARD"
    };

    ChangeHotendWizard(GuiScreen* parent, Action action);

    // The procedure key of an action.
    static char const* procedureKey(Action action);
};
