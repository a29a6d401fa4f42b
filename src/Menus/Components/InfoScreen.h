#pragma once

#include "Gui/GuiScreen.h"
#include "UnicodeString.h"

#include <functional>

class GuiButton;
class GuiLabel;
class GuiTitleBar;

// A text, with an optional title above it, and one full-width "CONTINUE"
// button below. The button runs executeDefaultAction(), which closes the
// screen, until another callback is set. The button has the focus when the
// screen opens, unless the text is taller than its label: then the knob
// scrolls the text first.
class InfoScreen : public GuiScreen
{
public:
    // Without a title there is no title bar and the text starts at y 5.
    InfoScreen(GuiScreen* parent, UnicodeString const& title, UnicodeString const& infoText);

    void onFocusGained(FocusSource source) override;

    virtual void setInfoText(UnicodeString const& text);
    UnicodeString const& getInfoText() const;
    // Replaces what the button does; it does not close the screen by itself.
    virtual void setOnButton(std::function<void()> callback);
    // What the button does until another callback is set: closes the screen.
    virtual void executeDefaultAction();

    // Ignored on a screen built without a title.
    void setTitleText(UnicodeString const& text);
    void setButtonText(UnicodeString const& text);

protected:
    GuiTitleBar* m_title_bar = nullptr;
    GuiLabel* m_info_label = nullptr;
    GuiButton* m_button = nullptr;
};
