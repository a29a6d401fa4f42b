/*
 * Offers the hotcart profile files in HOTCART_PROFILES_PATH as a list while the PROCEDURE_KEY
 * procedure runs. The list is reloaded when the procedure starts and the screen is hidden when it
 * finishes. Picking an entry sends that file's name to the procedure, and the profile screen opens
 * only if the message goes through. Each time the screen gains focus it sends an empty message
 * first.
 */
#include "Menus/ProgrammingHotcartsScreen.h"

#include "DBus/DBusPrinter.h"
#include "DirectoryContents.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/HotcartProfileScreen.h"
#include "Translation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

ProgrammingHotcartsScreen::ProgrammingHotcartsScreen(GuiScreen* parent)
    : MultiButtonMenu(parent), m_profile_screen(new HotcartProfileScreen(this))
{
    m_listbox->setRect(1, 1, 126, 48);
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachStartProcedure(PROCEDURE_KEY, [this](std::string const&) {
        // Profiles installed since the last run are offered too.
        loadProfiles();
        show();
    });
    printer->attachFinishedProcedure(PROCEDURE_KEY, [this] { hideAll(); });
    loadProfiles();
}

void ProgrammingHotcartsScreen::onFocusGained(FocusSource source)
{
    // Tells the procedure that no profile is chosen (again).
    DBusPrinter::getInstance()->messageProcedure(PROCEDURE_KEY, "");
    MultiButtonMenu::onFocusGained(source);
}

void ProgrammingHotcartsScreen::loadProfiles()
{
    m_listbox->clearEntries();
    // A folder that is missing or cannot be read lists as empty.
    DirectoryContents profiles(HOTCART_PROFILES_PATH);
    profiles.applyFileFilter(isSupportedFile);
    // Each file that passes the filter becomes one entry.
    profiles.traverseFiles([this](std::string const& fileName) { createProfileMenuItem(fileName); });
    // The first entry gets focus after every reload.
    focusWidget(m_listbox, 0);
}

bool ProgrammingHotcartsScreen::isSupportedFile(std::string const& name)
{
    std::size_t const extensionLength = std::strlen(HOTCART_PROFILES_EXTENSION);
    // A shorter name cannot end with the extension, and this check keeps the comparison from
    // starting before the name's beginning.
    if (name.size() < extensionLength) {
        return false;
    }
    // Each name character is upper-cased before the comparison, but the extension's characters are
    // not. The name's ending therefore matches in any letter case.
    return std::equal(name.end() - static_cast<long>(extensionLength), name.end(), HOTCART_PROFILES_EXTENSION,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

void ProgrammingHotcartsScreen::createProfileMenuItem(std::string const& fileName)
{
    // The entry's text is the file name without its extension.
    UnicodeString const name(fileName.substr(0, fileName.size() - std::strlen(HOTCART_PROFILES_EXTENSION)));
    std::vector<UnicodeString> const parts = name.split(UnicodeString(" "));
    // A name with exactly two space-separated parts reads as type and size; for example, "AA 0.4"
    // gives type AA and size 0.4. Names with one part or three parts get the parse message.
    UnicodeString const description =
        parts.size() == 2
            ? getTranslation("@info:tooltip", "Type {type} Size {size}")
                  .formatMap(std::map<UnicodeString, UnicodeString>{{"type", parts[0]}, {"size", parts[1]}})
            : getTranslation("@info:tooltip", "Unable to parse profile");
    addTextEntry(
        name, UnicodeString(),
        [this, fileName, name] {
            // The profile screen opens only if the procedure accepted the message.
            if (DBusPrinter::getInstance()->messageProcedure(PROCEDURE_KEY, fileName)) {
                m_profile_screen->setInfoText(name);
                m_profile_screen->show();
            }
        },
        [description] { return description; });
}
