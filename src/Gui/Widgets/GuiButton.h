#pragma once

#include "Gui/GuiTextImage.h"
#include "Gui/GuiWidget.h"
#include "UnicodeString.h"

#include <functional>
#include <memory>

// A button of a screen's bottom row: centred text, drawn dark on a lit
// rectangle while it has the focus. The knob takes FOCUS_SIZE steps to pass
// it; a press runs its callback.
class GuiButton : public GuiWidget
{
public:
    // Which place of the bottom row the button takes.
    enum ButtonKind : int
    {
        BUTTON_FULL_WIDTH = 0,
        BUTTON_LEFT = 1,
        BUTTON_RIGHT = 2,
    };

    static constexpr Rectangle FULL_WIDTH_RECT{1, 51, 126, 12};
    static constexpr Rectangle LEFT_RECT{1, 51, 62, 12};
    static constexpr Rectangle RIGHT_RECT{65, 51, 62, 12};
    static constexpr int FOCUS_SIZE = 8;

    // Any kind other than left or right gives the full width.
    GuiButton(GuiScreen* screen, UnicodeString const& text, ButtonKind kind);

    void draw() override;
    int getFocusSize() override;
    void onFocusGained() override;
    void onFocusLost() override;
    void onClick() override;
    virtual void setText(UnicodeString const& text);

    UnicodeString const& getText() const { return m_text; }
    void setCallback(std::function<void()> callback) { m_callback = std::move(callback); }
    bool hasFocus() const { return m_has_focus; }

protected:
    // The text laid out for the button's current width.
    GuiTextImage const& textImage();

    UnicodeString m_text;
    std::shared_ptr<GuiTextImage> m_text_image;
    bool m_has_focus = false;
    std::function<void()> m_callback;

private:
    int m_built_width = 0;
};
