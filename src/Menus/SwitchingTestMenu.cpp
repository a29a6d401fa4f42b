/*
 * Offers three switching tests of the second Hotcart. Each test is a printer procedure that the
 * diagnostics menu's runTest starts.
 */
#include "Menus/SwitchingTestMenu.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/DiagnosticsMenu.h"
#include "Translation.h"

#include <functional>
#include <string>

SwitchingTestMenu::SwitchingTestMenu(GuiScreen* parent, DiagnosticsMenu* diagnostics)
    : MultiButtonMenu(parent)
{
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Switching test"));
    // start turns a procedure key into an entry callback. The key is captured by value, so each
    // entry keeps its own key; for example, start("TEST_SWITCH_UP") gives a callback that starts
    // TEST_SWITCH_UP when pressed.
    auto start = [diagnostics](std::string key) {
        return [diagnostics, key] {
            // The procedure starts inside the inner lambda, at press time, not while the menu is
            // being built.
            diagnostics->runTest([key] { return DBusPrinter::getInstance()->startProcedure(key); }, nullptr);
        };
    };
    UnicodeString const switchingTip = getTranslation("@info:tooltip", "30s. switching");
    addTextEntry(getTranslation("@action:inmenu", "Hotcart 2 up"), UnicodeString(), start("TEST_SWITCH_UP"));
    addTextEntry(getTranslation("@action:inmenu", "Hotcart 2 down"), UnicodeString(),
                 start("TEST_SWITCH_DOWN"));
    addTextEntry(getTranslation("@action:inmenu", "Switching test"), UnicodeString(),
                 start("TEST_SWITCH_UP_AND_DOWN"), [switchingTip] { return switchingTip; });
    addReturnEntry();
}
