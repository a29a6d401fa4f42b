/*
 * Declares a menu whose two extruder entries start the extrusion test through
 * DiagnosticsMenu::runTest.
 */
#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class DiagnosticsMenu;
class ExtrusionTestScreen;

// The extrusion test, one entry per feeder.
class ExtrusionMenu : public MultiButtonMenu
{
public:
    ExtrusionMenu(GuiScreen* parent, DiagnosticsMenu* diagnostics);

    ExtrusionTestScreen* getTestScreen() const { return m_test_screen; }

private:
    ExtrusionTestScreen* m_test_screen;
};
