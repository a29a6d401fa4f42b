#pragma once

#include "Menus/Components/InfoScreen.h"

#include <string>

class ConfirmSystemUpdateScreen;

// Asks the system service whether firmware of one release type is newer than
// the installed one, and shows the answer: the install question when it is,
// otherwise that the printer is up to date or that the check failed. A check
// starts each time the screen is shown, and only then; an answer that comes
// while no check of this screen waits is ignored. When the install question
// is answered, whatever the answer, this screen closes with it.
class SystemUpdateCheckScreen : public InfoScreen
{
public:
    SystemUpdateCheckScreen(GuiScreen* parent, std::string releaseType);

    // Starts a check.
    void show() override;

    std::string const& getReleaseType() const { return m_release_type; }
    ConfirmSystemUpdateScreen* getConfirmScreen() const { return m_confirm; }

private:
    // Whether an answer about releaseType belongs to a check of this screen.
    bool awaitsAnswer(std::string const& releaseType) const;
    void showResult(UnicodeString const& text);

    std::string m_release_type;
    ConfirmSystemUpdateScreen* m_confirm;
    bool m_waiting = false;
};
