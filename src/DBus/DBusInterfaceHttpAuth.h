#pragma once

#include "DBus/CallbackList.h"

#include <functional>
#include <memory>
#include <string>

namespace DBus {
class Proxy;
}

// Requests of remote applications for access to the printer's web API.
class DBusInterfaceHttpAuth
{
public:
    static constexpr char const* SERVICE = "nl.orvane.interface.http";
    static constexpr char const* PATH = "/nl/orvane/interface/http/auth";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusInterfaceHttpAuth* getInstance();

    // Called with the application name, the user name and the request identifier.
    void attachOnNewAuthorizationRequest(std::function<void(std::string, std::string, std::string)> callback);
    void allowAuthorizationRequest(std::string const& request);
    void denyAuthorizationRequest(std::string const& request);
    void resetSettings(std::string const& text);

private:
    DBusInterfaceHttpAuth();
    void callWithString(char const* method, std::string const& argument);

    std::unique_ptr<DBus::Proxy> m_proxy;
    CallbackList<std::string, std::string, std::string> m_request_callbacks;
};
