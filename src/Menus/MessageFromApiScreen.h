#pragma once

#include "Menus/Components/InfoScreen.h"

#include <string>

// A message that a web client sent to the printer's screen, with one button
// whose caption the sender chose. The button tells the service that the
// message was dismissed; the screen closes when the service clears the
// message, also when that comes from the web side without a press.
class MessageFromApiScreen : public InfoScreen
{
public:
    // Code points of a caption: what a full-width button holds.
    static constexpr int CAPTION_LENGTH = 20;

    explicit MessageFromApiScreen(GuiScreen* parent);

private:
    void onMessage(std::string const& text, std::string const& caption);
};
