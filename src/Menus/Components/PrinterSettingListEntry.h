#pragma once

#include "Gui/Widgets/GuiListEntryText.h"

#include <string>

class GuiScreen;
class PrinterSettingScreen;

// A menu entry that opens a setting screen on one numeric property of the
// printer. The screen is a child of the menu, which owns it.
class PrinterSettingListEntry : public GuiListEntryText
{
public:
    PrinterSettingListEntry(GuiScreen* parent, UnicodeString const& label, UnicodeString const& title,
                            std::string propertyKey, UnicodeString const& unit, int decimals, double minimum,
                            double maximum, double step);

    PrinterSettingScreen* getScreen() const { return m_screen; }

private:
    PrinterSettingScreen* m_screen;
};
