#pragma once

#include "Gui/GuiImage.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWidget.h"
#include "UnicodeString.h"

#include <memory>
#include <string>

// The lit bar at the top of a screen with its title in dark text: centred,
// or, with an icon, left beside the icon with both bottoms aligned. Nothing at
// all is drawn while the text is empty.
class GuiTitleBar : public GuiWidget
{
public:
    static constexpr Rectangle DEFAULT_RECT{0, 0, 128, 16};

    GuiTitleBar(GuiScreen* screen, UnicodeString const& text);

    void draw() override;

    // Ignored when the text is the current one, so a title set every frame
    // is not laid out again every frame.
    void setText(UnicodeString const& text);
    UnicodeString const& getText() const { return m_text; }
    // A resource picture shown before the text.
    void setImage(std::string const& name);

private:
    void buildTextImage();

    UnicodeString m_text;
    std::shared_ptr<GuiTextImage> m_text_image;
    std::shared_ptr<GuiImage> m_icon;
    int m_built_width = 0;
};
