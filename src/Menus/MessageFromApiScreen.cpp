#include "Menus/MessageFromApiScreen.h"

#include "DBus/DBusDisplayMessage.h"
#include "Translation.h"
#include "UntrustedText.h"

MessageFromApiScreen::MessageFromApiScreen(GuiScreen* parent)
    : InfoScreen(parent, UnicodeString(), UnicodeString())
{
    DBusDisplayMessage* service = DBusDisplayMessage::getInstance();
    setOnButton([service] { service->dismissMessage(); });
    service->attachOnDisplayMessageFromUser(
        [this](std::string const& text, std::string const& caption) { onMessage(text, caption); });
    service->attachOnClearMessageFromUser([this] { hideAll(); });
}

void MessageFromApiScreen::onMessage(std::string const& text, std::string const& caption)
{
    // Both are network text: shown as they are, never as templates.
    setInfoText(UntrustedText::message(text));
    UnicodeString buttonText = UntrustedText::line(caption, CAPTION_LENGTH);
    if (buttonText.empty()) {
        // A button without a caption would look like no button at all.
        buttonText = getTranslation("@action:button", "CONTINUE");
    }
    setButtonText(buttonText);
    if (isVisible()) {
        // A message that replaces the one on display gets the focus rule anew:
        // a scroll position or focus left from the old text must not stay.
        InfoScreen::onFocusGained(OTHER);
    }
    show();
}
