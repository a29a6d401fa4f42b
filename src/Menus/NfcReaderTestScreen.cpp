/*
 * Lists every tag the NFC service sees, one block per tag, with the Hotcarts whose linked tag UID
 * matches it. refresh runs on the base class's timer and rebuilds the whole text each time.
 * Missing hardware, or hardware with no tags, each give a single line instead.
 */
#include "Menus/NfcReaderTestScreen.h"

#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Translation.h"
#include "UntrustedText.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

NfcReaderTestScreen::NfcReaderTestScreen(GuiScreen* parent)
    : RefreshedInfoScreen(parent, UnicodeString(), UnicodeString(), REFRESH_MS)
{
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
}

void NfcReaderTestScreen::refresh()
{
    DBusNfc* nfc = DBusNfc::getInstance();
    if (!nfc->isHardwareDetected()) {
        setInfoText(getTranslation("@info:status", "NFC Hardware not found."));
        return;
    }
    std::map<std::string, std::string> const tags = nfc->getAllVisibleTags();
    if (tags.empty()) {
        setInfoText(getTranslation("@info:status", "No tags detected."));
        return;
    }
    // Clamped to [0, SLOT_COUNT], so a bad count neither gives a negative loop bound nor indexes
    // past the slots.
    int const hotends = std::clamp(DBusPrinter::getInstance()->getProperty("hotend_count").getInt(), 0,
                                   DBusPrinterHeadSlot::SLOT_COUNT);
    std::vector<std::string> linked;
    for (int index = 0; index < hotends; ++index) {
        // The linked UIDs are read once per refresh, not once per tag.
        linked.push_back(nfc->getLinkedTagUID(index));
    }
    std::vector<UnicodeString> blocks;
    for (auto const& [identifier, data] : tags) {
        std::vector<UnicodeString> hotcarts;
        for (int index = 0; index < hotends; ++index) {
            // A tag linked to both slots lists "Hotcart 1 Hotcart 2"; a tag linked to none gets an
            // empty third line.
            if (linked[static_cast<std::size_t>(index)] == identifier) {
                hotcarts.push_back(UnicodeString("Hotcart {number}")
                                       .formatMap(std::map<UnicodeString, UnicodeString>{
                                           {"number", UnicodeString(index + 1)}}));
            }
        }
        // The identifier and data come from the tags and pass through UntrustedText::line before
        // display, the data with MESSAGE_LENGTH as its second argument.
        blocks.push_back(UnicodeString("ID: ") + UntrustedText::line(identifier) + "\n" +
                         UntrustedText::line(data, UntrustedText::MESSAGE_LENGTH) + "\n" +
                         UnicodeString(" ").join(hotcarts));
    }
    // Each block is three lines: ID, data and Hotcarts; blocks are separated by one newline.
    setInfoText(UnicodeString("\n").join(blocks));
}
