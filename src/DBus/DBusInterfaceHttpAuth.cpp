/*
 * Passes authorization requests between the HTTP interface service and the screens. A signal
 * carrying three strings is relayed to every registered callback. The three answering methods each
 * send one string through callWithString as a blocking call whose result is not checked.
 */
#include "DBus/DBusInterfaceHttpAuth.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"

DBusInterfaceHttpAuth* DBusInterfaceHttpAuth::getInstance()
{
    static DBusInterfaceHttpAuth* instance = new DBusInterfaceHttpAuth();
    return instance;
}

DBusInterfaceHttpAuth::DBusInterfaceHttpAuth()
    : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{
    m_proxy->attachSignal("onNewAuthorizationRequest", [this](DBus::Message* message) {
        // The arguments are read in wire order: application, user, request. The request identifier
        // is the value later given back to allowAuthorizationRequest or denyAuthorizationRequest.
        std::string const application = message->readString();
        std::string const user = message->readString();
        std::string const request = message->readString();
        m_request_callbacks.call(application, user, request);
    });
}

void DBusInterfaceHttpAuth::attachOnNewAuthorizationRequest(
    std::function<void(std::string, std::string, std::string)> callback)
{
    m_request_callbacks.add(std::move(callback));
}

void DBusInterfaceHttpAuth::callWithString(char const* method, std::string const& argument)
{
    auto call = m_proxy->createCall(method);
    call->param(argument);
    call->call();
}

void DBusInterfaceHttpAuth::allowAuthorizationRequest(std::string const& request)
{
    callWithString("allowAuthorizationRequest", request);
}

void DBusInterfaceHttpAuth::denyAuthorizationRequest(std::string const& request)
{
    callWithString("denyAuthorizationRequest", request);
}

void DBusInterfaceHttpAuth::resetSettings(std::string const& text)
{
    callWithString("resetSettings", text);
}
