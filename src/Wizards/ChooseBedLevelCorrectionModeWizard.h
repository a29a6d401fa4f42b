#pragma once

#include "Wizards/Wizard.h"
#include "Wizards/WizardMultipleChoiceMenu.h"

#include <string>

class InfoScreen;

// Follows the choice of how often the printer levels the build plate by
// itself. Choosing sends the option's key and closes the wizard at once,
// and with it every other one that follows the same choice, so that none
// shows the question again until the printer reports the end. "Never" needs
// a levelling done before, and without one says so instead.
class ChooseBedLevelCorrectionModeWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "SET_BED_LEVEL_CORRECTION_MODE_WIZARD";
    // The procedure whose metadata holds the frequency in force, as "current".
    static constexpr char const* LEVELLING_PROCEDURE_KEY = "ALIGN_Z_AXIS";
    static constexpr char const* NEVER = "manual";
    // How old the frequency in force may be when the menu opens on it.
    static constexpr unsigned METADATA_MAX_AGE_MS = 500;

    explicit ChooseBedLevelCorrectionModeWizard(GuiScreen* parent);
    ~ChooseBedLevelCorrectionModeWizard() override;

    // The text of the frequency in force; empty when the printer reports none
    // that is an option.
    std::string getCurrentOption() const;
    // The option's text; empty for a key that is not an option.
    UnicodeString getTextForOption(std::string const& key) const;

    WizardMultipleChoiceMenu* getMenu() const { return m_menu; }
    InfoScreen* getNotAvailableScreen() const { return m_not_available; }

private:
    void select(std::string const& key);
    void close();

    WizardMultipleChoiceMenu::Options m_options;
    InfoScreen* m_not_available = nullptr;
    WizardMultipleChoiceMenu* m_menu = nullptr;
};
