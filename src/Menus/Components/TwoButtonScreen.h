#pragma once

#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "UnicodeString.h"

#include <functional>

class GuiButton;
class GuiLabel;

// A text with two buttons below it. Nothing has the focus when it opens: a
// press does nothing until the knob is turned, and the first step forward
// lands on the right-hand button. A text taller than its label is focused
// first, so the knob scrolls it before it reaches the buttons.
class TwoButtonScreen : public GuiScreen
{
public:
    static constexpr Rectangle INFO_RECT{1, 5, 126, 43};

    // With hideOnClick the screen closes after either button's callback.
    TwoButtonScreen(GuiScreen* parent, UnicodeString const& infoText, UnicodeString const& leftText,
                    UnicodeString const& rightText, bool hideOnClick);

    void onFocusGained(FocusSource source) override;

    // The callback runs first; then the screen hides when hide-on-click is set.
    void setOnLeftButton(std::function<void()> callback);
    void setOnRightButton(std::function<void()> callback);
    void setInfoText(UnicodeString const& text);

protected:
    GuiLabel* m_info_label;
    GuiButton* m_right_button;
    GuiButton* m_left_button;
    bool m_hide_on_click;

private:
    void setButtonCallback(GuiButton* button, std::function<void()> callback);
};
