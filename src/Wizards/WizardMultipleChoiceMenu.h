#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <functional>
#include <map>
#include <string>

class Wizard;

// A page that lists options (in key order) for the user to choose from. It
// sends nothing itself: choosing an entry calls the select callback with the
// option's key, and the wizard decides what to send. When it comes to the
// front it can open on the entry that the focus-option callback names.
class WizardMultipleChoiceMenu : public MultiButtonMenu
{
public:
    enum Type
    {
        TEXT = 0,     // plain text entries
        CHECKBOX = 1, // check-box entries
    };
    using Options = std::map<std::string, UnicodeString>;

    static constexpr char const* TITLE_ICON = "icon_system.png";

    // Each tooltip shows below its option's entry while it is selected. With
    // a return callback a "< Return" entry comes last. Both may be null.
    WizardMultipleChoiceMenu(Wizard* wizard, UnicodeString const& title, Options const& options,
                             Options const* tooltips, std::function<void()> const* onReturn, Type type);

    void onFocusGained(FocusSource source) override;

    void attachOnSelect(std::function<void(std::string const&)> callback)
    {
        m_on_select = std::move(callback);
    }
    // The callback returns the text of the entry to open on.
    void attachGetFocusOption(std::function<std::string()> callback)
    {
        m_get_focus_option = std::move(callback);
    }
    void onSelect(std::string const& optionKey);

    Wizard* getWizard() const { return m_wizard; }

private:
    std::function<void(std::string const&)> m_on_select;
    std::function<std::string()> m_get_focus_option;
    Wizard* m_wizard;
};
