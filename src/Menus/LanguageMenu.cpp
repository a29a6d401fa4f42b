/*
 * Builds the language menu from a fixed list. Each entry tells the system service its code and
 * then ends the process, so the program restarts in that language. The test language goes first in
 * developer mode, and the return entry comes last only when the caller asks for it.
 */
#include "Menus/LanguageMenu.h"

#include "DBus/DBusSystem.h"
#include "Translation.h"

#include <cstdlib>
#include <string>

std::vector<LanguageMenu::Language> const& LanguageMenu::getLanguages()
{
    // Built on the first call and kept for the life of the program; the order here is the order
    // the menu shows.
    static std::vector<Language> const languages{
        {"English", "en", "Hello!"},
        {"Chinese (simplified)", "zh-cn", "N\u01D0 h\u01CEo"},
        {"French", "fr", "Bonjour!"},
        {"German", "de", "Hallo!"},
        {"Italian", "it", "Ciao!"},
        {"Netherlands", "nl", "Hallo!"},
        {"Polish", "pl", "Dzie\u0144 dobry!"},
        {"Portuguese", "pt", "Ol\u00E1!"},
        {"Russian", "ru", "Zdravstvuyte"},
        {"Spanish", "es", "\u00A1Hola!"},
        {"Turkish", "tr", "Merhaba!"},
    };
    return languages;
}

LanguageMenu::LanguageMenu(GuiScreen* parent, bool withReturn) : MultiButtonMenu(parent)
{
    setTitle(getTranslation("@title:menu", "Language selection"));
    if (DBusSystem::getInstance()->isDeveloperModeActive()) {
        addLanguage(TEST_LANGUAGE);
    }
    for (Language const& language : getLanguages()) {
        addLanguage(language);
    }
    if (withReturn) {
        addReturnEntry();
    }
}

void LanguageMenu::addLanguage(Language const& language)
{
    // Copied into values the lambdas own, so they do not depend on the Language reference passed
    // in.
    std::string const code = language.code;
    UnicodeString const greeting(language.greeting);
    addTextEntry(
        language.name, UnicodeString(),
        [code] {
            DBusSystem::getInstance()->setLanguage(code);
            // The system starts the program again, in the new language.
            std::exit(0);
        },
        [greeting] { return greeting; });
}
