#pragma once

#include "Menus/Components/TwoButtonScreen.h"

#include <string>

// Asks whether a web client (an application used by a named user) may
// control the printer, and sends the answer to the web-interface
// authorisation service. Created first of all global screens, so it covers
// every other one. Nothing is focused when a question appears, so a stray
// press answers nothing; the knob has to be turned first.
//
// Only the latest request can be answered. A request that replaces an
// unanswered one on display is refused for the replaced one, so that no web
// client waits for ever, and takes the focus away again.
class HttpApiAuthorizationScreen : public TwoButtonScreen
{
public:
    explicit HttpApiAuthorizationScreen(GuiScreen* parent);

    // The identifier of the request on display; empty when none is.
    std::string const& getRequest() const { return m_request; }

private:
    void onRequest(std::string const& application, std::string const& user, std::string const& request);
    void answer(bool allow);

    std::string m_request;
};
