/*
 * Lists a brightness entry that opens its child screen, two checkboxes that each set one named
 * lighting-mode flag of the LED service, and a return entry. After every toggle both boxes are
 * read back from the service, so a flag the service kept or changed shows its real value.
 */
#include "Menus/FrameLightMenu.h"

#include "DBus/DBusLed.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/FrameLightBrightnessScreen.h"
#include "Translation.h"

#include <string>

FrameLightMenu::FrameLightMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_brightness_screen(new FrameLightBrightnessScreen(this))
{
    setTitle(getTranslation("@title:menu", "FRAME LIGHT"));
    m_title_bar->setImage("icon_system.png");
    addTextEntry(getTranslation("@item:inmenu new menu", "Brightness"), UnicodeString(),
                 [this] { m_brightness_screen->show(); });
    // The two checkboxes are kept so updateModeSelection can set them later.
    m_on_while_printing =
        addFlagEntry(getTranslation("@option:radio in menu", "On while printing"), ON_WHILE_PRINTING);
    m_glow_when_done =
        addFlagEntry(getTranslation("@option:radio in menu", "Glow when done"), GLOW_WHEN_DONE);
    addReturnEntry();
}

GuiListEntryCheckbox* FrameLightMenu::addFlagEntry(UnicodeString const& text, char const* flag)
{
    // The flag name is copied into a string for the lambda, which runs on each press long after
    // this call.
    std::string const name = flag;
    return addCheckboxEntry(text, [this, name](bool on) {
        DBusLed::getInstance()->setMainLightingModeFlag(name, on);
        updateModeSelection();
    });
}

void FrameLightMenu::onFocusGained(FocusSource source)
{
    MultiButtonMenu::onFocusGained(source);
    updateModeSelection();
}

void FrameLightMenu::updateModeSelection()
{
    DBusLed* led = DBusLed::getInstance();
    // Both boxes are refreshed, not only the one pressed.
    m_on_while_printing->setValue(led->getMainLightingModeFlag(ON_WHILE_PRINTING));
    m_glow_when_done->setValue(led->getMainLightingModeFlag(GLOW_WHEN_DONE));
}
