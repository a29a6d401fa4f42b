#pragma once

#include "Menus/Components/MultiButtonMenu.h"

class FrameLightBrightnessScreen;
class GuiListEntryCheckbox;

// The frame light: its brightness, and whether it is on while printing and
// glows when a print is done (two independent flags of the LED service).
// The boxes show what the service reports: they are read when the menu
// comes forward and after every press.
class FrameLightMenu : public MultiButtonMenu
{
public:
    static constexpr char const* ON_WHILE_PRINTING = "on_when_printing";
    static constexpr char const* GLOW_WHEN_DONE = "glow_when_print_is_finished";

    explicit FrameLightMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    // Sets both boxes from the LED service's flags.
    void updateModeSelection();
    FrameLightBrightnessScreen* getBrightnessScreen() const { return m_brightness_screen; }

private:
    GuiListEntryCheckbox* addFlagEntry(UnicodeString const& text, char const* flag);

    FrameLightBrightnessScreen* m_brightness_screen;
    GuiListEntryCheckbox* m_on_while_printing;
    GuiListEntryCheckbox* m_glow_when_done;
};
