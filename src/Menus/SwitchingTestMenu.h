#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class DiagnosticsMenu;

// Moves the second Hotcart up, down, or up and down for a while, to test its
// switching; the printer runs each move on its own.
class SwitchingTestMenu : public MultiButtonMenu
{
public:
    SwitchingTestMenu(GuiScreen* parent, DiagnosticsMenu* diagnostics);
};
