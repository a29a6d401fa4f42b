/*
 * Holds one request identifier at a time. A new request from the service replaces it, refusing the
 * old one first when it differs, then fills in the question and shows the screen. Either button
 * sends its answer for the held identifier, clears it and hides the screen. A press with nothing
 * pending only hides.
 */
#include "Menus/HttpApiAuthorizationScreen.h"

#include "DBus/DBusInterfaceHttpAuth.h"
#include "Translation.h"
#include "UntrustedText.h"

#include <map>

HttpApiAuthorizationScreen::HttpApiAuthorizationScreen(GuiScreen* parent)
    : TwoButtonScreen(parent, UnicodeString(), getTranslation("@action:button short", "DENY"),
                      getTranslation("@action:button short", "ALLOW"), false)
{
    setOnLeftButton([this] { answer(false); });
    setOnRightButton([this] { answer(true); });
    DBusInterfaceHttpAuth::getInstance()->attachOnNewAuthorizationRequest(
        [this](std::string const& application, std::string const& user, std::string const& request) {
            onRequest(application, user, request);
        });
}

void HttpApiAuthorizationScreen::onRequest(std::string const& application, std::string const& user,
                                           std::string const& request)
{
    // The same identifier arriving again is not refused; only its text is redrawn.
    if (!m_request.empty() && m_request != request) {
        DBusInterfaceHttpAuth::getInstance()->denyAuthorizationRequest(m_request);
    }
    m_request = request;
    // The names are network text, put in as they are and never expanded.
    setInfoText(getTranslation("@info:status", "Give user\n\"{user} - {application}\"\naccess?")
                    .formatMap(std::map<UnicodeString, UnicodeString>{
                        {"user", UntrustedText::line(user)},
                        {"application", UntrustedText::line(application)},
                    }));
    if (isVisible()) {
        // A press meant for the replaced question must not answer this one.
        TwoButtonScreen::onFocusGained(OTHER);
    }
    show();
}

void HttpApiAuthorizationScreen::answer(bool allow)
{
    // An empty identifier means the question was already answered, so no second answer is sent.
    if (!m_request.empty()) {
        DBusInterfaceHttpAuth* service = DBusInterfaceHttpAuth::getInstance();
        if (allow) {
            service->allowAuthorizationRequest(m_request);
        } else {
            service->denyAuthorizationRequest(m_request);
        }
        // Cleared so that a later request does not refuse an answer that was already given.
        m_request.clear();
    }
    hideAll();
}
