#pragma once

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWidget.h"
#include "UnicodeString.h"

#include <memory>

class GuiSlider;

// A text in a rectangle: one line, or wrapped to the width. A wrapped text
// taller than the label can be scrolled a pixel row per knob step, with a
// slider at its right edge showing where it stands. The text image is built
// on first use and again after the text changes.
class GuiLabel : public GuiWidget
{
public:
    static constexpr Rectangle DEFAULT_RECT{1, 5, 126, 12};

    GuiLabel(GuiScreen* screen, UnicodeString const& text, bool multiLine, GuiFontFactory::Size size);

    void draw() override;
    // For a wrapped text the rows it is taller than the label (0 or less when
    // it fits, and then the label takes no focus); -1 for a single line.
    int getFocusSize() override;
    // The focus value is the scroll offset in pixel rows.
    void onFocusValueChange(int value) override;

    // Ignored when the text is the current one, so the image is kept.
    void setText(UnicodeString const& text);
    UnicodeString const& getText() const { return m_text; }
    // Dark text on a lit rectangle.
    void setInverted(bool inverted);
    void setCentered(bool centered);
    // Takes effect when the image is next built.
    void setFontSize(GuiFontFactory::Size size) { m_font_size = size; }
    // The height of the laid-out text.
    int getTextTotalHeight();
    // Whether the text is taller than the label, so that its slider shows.
    bool isSliderShown();

private:
    void buildTextImage();

    UnicodeString m_text;
    std::shared_ptr<GuiTextImage> m_text_image;
    bool m_multi_line;
    int m_scroll_offset = 0;
    bool m_inverted = false;
    bool m_centered = true;
    GuiFontFactory::Size m_font_size;
    // A widget of the screen, owned by it. It stays invisible to the screen's
    // own drawing pass: the label draws it, so a hidden label leaves no thumb.
    GuiSlider* m_slider;
    bool m_slider_shown = false;
    // The size the image was laid out for; a wrapped text follows a resize.
    int m_built_width = 0;
    int m_built_height = 0;
};
