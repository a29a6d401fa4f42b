#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <vector>

// The languages the panel speaks. Choosing one tells the system service and
// ends the process with status 0: the system starts it again, and it comes
// back in that language, since texts and fonts are chosen once at start-up.
// The test language is offered only in developer mode. The system menu shows
// the menu with a return entry; the welcome setup shows it without one, so
// that a language must be chosen there.
class LanguageMenu : public MultiButtonMenu
{
public:
    struct Language
    {
        // Shown as it stands in every language.
        char const* name;
        // What the system service is told.
        char const* code;
        // The description, a greeting in the language.
        char const* greeting;
    };

    // Offered first, in developer mode only.
    static constexpr Language TEST_LANGUAGE{"TEST", "x-test", "#Hello!#"};

    // The languages every user is offered, in the menu's order.
    static std::vector<Language> const& getLanguages();

    LanguageMenu(GuiScreen* parent, bool withReturn);

private:
    void addLanguage(Language const& language);
};
