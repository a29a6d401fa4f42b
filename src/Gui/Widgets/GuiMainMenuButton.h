#pragma once

#include "Gui/GuiImage.h"
#include "Gui/GuiTextScroller.h"
#include "Gui/Widgets/GuiButton.h"

#include <memory>
#include <string>

// A large button of the main menu: an icon at the left and a one-line text
// beside it that scrolls while the button has the focus and is too long.
class GuiMainMenuButton : public GuiButton
{
public:
    GuiMainMenuButton(GuiScreen* screen, UnicodeString const& text, ButtonKind kind);

    void draw() override;
    void onFocusGained() override;
    void onFocusLost() override;
    void setText(UnicodeString const& text) override;

    // A resource picture. Without one the text starts at the left edge.
    void setImage(std::string const& name);

private:
    std::shared_ptr<GuiImage> m_icon;
    std::shared_ptr<GuiTextScroller> m_scroller;
};
