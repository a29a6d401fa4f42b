/*
 * Shows a menu of levelling frequencies that opens on the one the printer reports in force, and
 * sends the chosen key to the procedure. A file-wide registry holds every live wizard of this
 * kind. The constructor adds each wizard, the destructor removes it, and a choice closes all of
 * them through it. Before "Never" is sent, the code checks for stored levelling data. If there is
 * none, the not-available screen covers the menu and nothing is sent.
 */
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"

#include "Menus/Components/InfoScreen.h"
#include "Translation.h"

#include <algorithm>
#include <vector>

namespace {

// Pairs the key that is sent to the printer with the text the menu shows for it.
struct Option
{
    char const* key;
    TranslatableText text;
};

// The keys go to the printer as the answer. The texts are translated in each wizard's constructor,
// not here.
constexpr Option OPTIONS[] = {
    {"manual", translatable("@item:inlistbox", "Never")},
    {"automatic", translatable("@item:inlistbox", "Automatic")},
    {"once a day", translatable("@item:inlistbox", "Every day")},
    {"once a week", translatable("@item:inlistbox", "Every week")},
    {"always", translatable("@item:inlistbox", "Always")},
    {"at boot", translatable("@item:inlistbox", "After startup")},
};

// Every wizard of the choice: the menus that own one and the one that is up
// whoever starts the choice.
std::vector<ChooseBedLevelCorrectionModeWizard*>& instances()
{
    // A function-local static is created on first use. This way the registry exists before any
    // wizard registers, whatever order static objects are built in.
    static std::vector<ChooseBedLevelCorrectionModeWizard*> all;
    return all;
}

} // namespace

ChooseBedLevelCorrectionModeWizard::ChooseBedLevelCorrectionModeWizard(GuiScreen* parent)
    : Wizard(parent, PROCEDURE_KEY)
{
    for (Option const& option : OPTIONS) {
        // Translates every option once per wizard into the table that the menu shows and that
        // getTextForOption looks up.
        m_options.emplace(option.key, getTranslation(option.text));
    }

    // The question in front of the menu; its button closes it.
    addPage(
        "BED_LEVEL_CORRECTION_MODE",
        new InfoScreen(
            this, UnicodeString(),
            getTranslation("@info", "How often do you want the printer to actively level the build plate?")));
    // Created before the menu, so that it covers it when shown.
    m_not_available =
        new InfoScreen(this, UnicodeString(),
                       getTranslation("@info", "Option not available. Level the build plate at least once."));
    // The "< " prefix marks the button of this screen as a way back to the menu.
    m_not_available->setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
    // The menu gets null for both tooltips and the return action, unlike the nozzle-cleaning
    // menus, which pass both.
    m_menu = new WizardMultipleChoiceMenu(this, getTranslation("@title:menu", "Leveling frequency"),
                                          m_options, nullptr, nullptr, WizardMultipleChoiceMenu::TEXT);
    m_menu->attachOnSelect([this](std::string const& key) { select(key); });
    // The focus option is given as text, not as a key, because getCurrentOption returns the
    // option's text.
    m_menu->attachGetFocusOption([this] { return getCurrentOption(); });
    addPage("BED_LEVEL_CORRECTION_MODE", m_menu);
    // The wizard registers last, once m_menu is set, so a close triggered by another wizard's
    // choice never reaches a null menu.
    instances().push_back(this);
}

ChooseBedLevelCorrectionModeWizard::~ChooseBedLevelCorrectionModeWizard()
{
    auto& all = instances();
    // The erase-remove idiom drops every entry for this wizard, so a later choice never calls
    // close on a destroyed one.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::string ChooseBedLevelCorrectionModeWizard::getCurrentOption() const
{
    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(LEVELLING_PROCEDURE_KEY, METADATA_MAX_AGE_MS);
    auto const current = metadata.find("current");
    // For example, "current" = "once a week" gives the UTF-8 text of "Every week". A missing
    // "current", or a key that is not an option, gives an empty string.
    return current != metadata.end() ? getTextForOption(current->second.getString()).toUtf8() : std::string();
}

UnicodeString ChooseBedLevelCorrectionModeWizard::getTextForOption(std::string const& key) const
{
    auto const option = m_options.find(key);
    return option != m_options.end() ? option->second : UnicodeString();
}

void ChooseBedLevelCorrectionModeWizard::select(std::string const& key)
{
    // Only "Never" needs stored plate data; every other key is sent straight away. Returning here
    // leaves the menu open behind the not-available screen, so another option can still be picked.
    if (key == NEVER && !DBusPrinter::getInstance()->hasBuildPlateLevelData()) {
        m_not_available->show();
        return;
    }
    // The key is sent before any wizard closes, so the answer goes out even though the menus are
    // hidden right after.
    DBusPrinter::getInstance()->messageProcedure(getProcedureKey(), key);
    // The choice is made: the menus and the wizards go at once, before the
    // printer reports the end.
    for (ChooseBedLevelCorrectionModeWizard* wizard : instances()) {
        wizard->close();
    }
}

void ChooseBedLevelCorrectionModeWizard::close()
{
    // The menu is hidden together with its own screens first, then the wizard's pages.
    m_menu->hideAll();
    hideAll();
}
