/*
 * Builds the entry's setting screen in the constructor and passes the key, unit and range through.
 * The entry's right-hand text starts empty.
 */
#include "Menus/Components/PrinterSettingListEntry.h"

#include "Menus/Components/PrinterSettingScreen.h"

#include <utility>

PrinterSettingListEntry::PrinterSettingListEntry(GuiScreen* parent, UnicodeString const& label,
                                                 UnicodeString const& title, std::string propertyKey,
                                                 UnicodeString const& unit, int decimals, double minimum,
                                                 double maximum, double step)
    : GuiListEntryText(label, UnicodeString()),
      m_screen(new PrinterSettingScreen(parent, title, std::move(propertyKey), unit, decimals, minimum,
                                        maximum, step))
{
    // Every press shows the same screen, which was built once, so the screen's own focus handling
    // reloads its value each time.
    setCallback([this] { m_screen->show(); });
}
