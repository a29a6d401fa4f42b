#pragma once

#include "DBus/CallbackList.h"

#include <functional>
#include <memory>
#include <string>

namespace DBus {
class Proxy;
}

// Messages that a remote user sends to the printer's screen.
class DBusDisplayMessage
{
public:
    static constexpr char const* SERVICE = "nl.orvane.message";
    static constexpr char const* PATH = "/nl/orvane/message";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusDisplayMessage* getInstance();

    // Called with the message text first and the button caption second.
    void attachOnDisplayMessageFromUser(std::function<void(std::string, std::string)> callback);
    void attachOnClearMessageFromUser(std::function<void()> callback);
    // Tells the service that the user closed the message.
    void dismissMessage();

private:
    DBusDisplayMessage();

    std::unique_ptr<DBus::Proxy> m_proxy;
    CallbackList<std::string, std::string> m_message_callbacks;
    CallbackList<> m_clear_callbacks;
};
