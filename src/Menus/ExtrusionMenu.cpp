/*
 * Lists one entry per extruder. Both entries share one ExtrusionTestScreen and pass runTest a
 * starter with index 0 or 1. The diagnostics menu then shows the test screen when the printer
 * accepts, or its refusal notice otherwise.
 */
#include "Menus/ExtrusionMenu.h"

#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/DiagnosticsMenu.h"
#include "Menus/ExtrusionTestScreen.h"
#include "Translation.h"

ExtrusionMenu::ExtrusionMenu(GuiScreen* parent, DiagnosticsMenu* diagnostics)
    : MultiButtonMenu(parent), m_test_screen(new ExtrusionTestScreen(this))
{
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Extrusion test"));
    addTextEntry(getTranslation("@action:inmenu", "Extruder 1"), UnicodeString(), [this, diagnostics] {
        diagnostics->runTest([this] { return m_test_screen->start(0); }, m_test_screen);
    });
    addTextEntry(getTranslation("@action:inmenu", "Extruder 2"), UnicodeString(), [this, diagnostics] {
        diagnostics->runTest([this] { return m_test_screen->start(1); }, m_test_screen);
    });
    addReturnEntry();
}
