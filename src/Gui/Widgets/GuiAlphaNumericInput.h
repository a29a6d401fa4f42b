#pragma once

#include "Gui/GuiTextImage.h"
#include "Gui/GuiWidget.h"
#include "UnicodeString.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A one-line value picker: the knob steps through a fixed list of options,
// four knob positions each, and the display text of the current option is
// shown centred; a press runs the click callback.
class GuiAlphaNumericInput : public GuiWidget
{
public:
    static constexpr int FOCUS_POSITIONS_PER_OPTION = 4;

    // An option: the text shown and the value it stands for.
    using Option = std::pair<UnicodeString, std::string>;

    // Sets the screen's wrap-around to allowWrap and starts at the option of
    // initialValue.
    GuiAlphaNumericInput(GuiScreen* screen, std::vector<Option> const& options,
                         std::string const& initialValue, bool allowWrap);

    void draw() override;
    int getFocusSize() override;
    void onFocusValueChange(int value) override;
    void onClick() override;

    // Selects the first option whose value compares equal, and focuses the
    // widget there; the first option (without focusing) when value is empty
    // or not among the options.
    void setFocus(std::string const& value);
    // The selected option's value; empty without options.
    std::string getValue() const;
    // The display text of the option of this value, or "nt(value)" for a
    // value that is not among the options.
    UnicodeString getTextForOption(std::string const& value) const;
    // The longest display text, in characters.
    int getMaxDisplayCharacters() const { return m_max_display_characters; }
    int getSelectedIndex() const { return m_selected_index; }
    void setCallback(std::function<void()> callback) { m_click_callback = std::move(callback); }
    // Replaces exact equality when values are looked up.
    void setCompareFunction(std::function<bool(std::string, std::string)> compare)
    {
        m_compare = std::move(compare);
    }

private:
    bool isValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_options.size()); }
    // The position of the first option whose value compares equal, or -1.
    int findOption(std::string const& value) const;

    std::shared_ptr<GuiTextImage> m_text_image;
    int m_max_display_characters = 0;
    int m_selected_index = 0;
    int m_shown_index = -1;
    std::vector<Option> m_options;
    std::function<void()> m_click_callback;
    std::function<bool(std::string, std::string)> m_compare;
};
