/*
 * Links the remote display-message service to the screen code. The constructor hooks two signals
 * on the proxy, and each signal fans out to its own callback list. dismissMessage() sends a
 * blocking call without arguments.
 */
#include "DBus/DBusDisplayMessage.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"

DBusDisplayMessage* DBusDisplayMessage::getInstance()
{
    static DBusDisplayMessage* instance = new DBusDisplayMessage();
    return instance;
}

DBusDisplayMessage::DBusDisplayMessage() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{
    m_proxy->attachSignal("onDisplayMessageFromUser", [this](DBus::Message* message) {
        // The signal's arguments are read in wire order, text then caption, and passed on in that
        // order.
        std::string const text = message->readString();
        std::string const caption = message->readString();
        m_message_callbacks.call(text, caption);
    });
    m_proxy->attachSignal("onClearMessageFromUser", [this](DBus::Message*) { m_clear_callbacks.call(); });
}

void DBusDisplayMessage::attachOnDisplayMessageFromUser(
    std::function<void(std::string, std::string)> callback)
{
    m_message_callbacks.add(std::move(callback));
}

void DBusDisplayMessage::attachOnClearMessageFromUser(std::function<void()> callback)
{
    m_clear_callbacks.add(std::move(callback));
}

void DBusDisplayMessage::dismissMessage()
{
    m_proxy->createCall("dismissMessage")->call();
}
