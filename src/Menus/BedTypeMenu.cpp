/*
 * Lists the build plate types read from the bed service: one entry per type, then a return entry.
 * Choosing a type writes it to buildplate_type and closes all screens only when the write is
 * accepted. The entries are rebuilt from readTypes whenever the list differs from the one shown,
 * both when the property changes while the menu is visible and when focus comes from another
 * screen.
 */
#include "Menus/BedTypeMenu.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

#include <utility>

BedTypeMenu::BedTypeMenu(GuiScreen* parent) : MultiButtonMenu(parent)
{
    setTitle(getTranslation("@title:menu", "Buildplate type"));
    buildEntries(readTypes());
    // The types come with the printer service, which may come (back) while
    // the menu is up.
    DBusPrinterBed::getInstance()->attachPropertyChanged("buildplate_types", [this](Variant const&) {
        std::vector<std::string> types = readTypes();
        // A hidden menu is left alone here; onFocusGained compares again when it is next opened.
        if (isVisible() && types != m_types) {
            buildEntries(std::move(types));
        }
    });
}

std::vector<std::string> BedTypeMenu::readTypes()
{
    Variant const list = DBusPrinterBed::getInstance()->getProperty("buildplate_types");
    std::vector<std::string> types;
    for (int i = 0; i < list.getListSize(); ++i) {
        std::string type = list.getListEntry(i).getString();
        if (!type.empty()) {
            types.push_back(std::move(type));
        }
    }
    return types;
}

void BedTypeMenu::onFocusGained(FocusSource source)
{
    if (source == OTHER) {
        std::vector<std::string> types = readTypes();
        if (types != m_types) {
            buildEntries(std::move(types));
        }
    }
    MultiButtonMenu::onFocusGained(source);
}

void BedTypeMenu::buildEntries(std::vector<std::string> types)
{
    m_types = std::move(types);
    m_listbox->clearEntries();
    for (std::string const& type : m_types) {
        // The type is captured by value, so each entry still writes its own type after m_types is
        // replaced.
        addTextEntry(MetaDataHelper::getInstance()->getBuildplateName(type), UnicodeString(), [this, type] {
            // A refused choice leaves the menu open, so the person sees that nothing changed.
            if (DBusPrinterBed::getInstance()->setProperty("buildplate_type", Variant(type))) {
                hideAll();
            }
        });
    }
    addReturnEntry();
}
