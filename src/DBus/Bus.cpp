#include "DBus/Bus.h"

#include "DBus/Message.h"
#include "DBus/Proxy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace DBus {

Bus* Bus::getInstance()
{
    static Bus* instance = new Bus();
    return instance;
}

Bus::Bus()
{
    DBusError error;
    dbus_error_init(&error);
    m_connection = dbus_bus_get(DBUS_BUS_SYSTEM, &error);
    if (dbus_error_is_set(&error)) {
        std::fprintf(stderr, "DBUS: Connection Error (%s)\n", error.message);
        dbus_error_free(&error);
    }
    // libdbus would end the process with status 1 and no word; update()
    // notices the loss instead and says so.
    if (m_connection != nullptr) {
        dbus_connection_set_exit_on_disconnect(m_connection, FALSE);
    }
}

Bus::~Bus()
{
    // The system-bus connection is shared inside libdbus, which forbids
    // closing it; dropping our reference is the way to let it go.
    if (m_connection != nullptr) {
        dbus_connection_unref(m_connection);
    }
}

void Bus::addProxy(Proxy* proxy)
{
    m_proxies.push_back(proxy);
}

void Bus::removeProxy(Proxy* proxy)
{
    m_proxies.erase(std::remove(m_proxies.begin(), m_proxies.end(), proxy), m_proxies.end());
}

void Bus::addMatch(std::string const& rule)
{
    if (m_connection != nullptr) {
        dbus_bus_add_match(m_connection, rule.c_str(), nullptr);
    }
}

void Bus::removeMatch(std::string const& rule)
{
    if (m_connection != nullptr) {
        dbus_bus_remove_match(m_connection, rule.c_str(), nullptr);
    }
}

void Bus::addPollDescriptors(std::vector<pollfd>& descriptors) const
{
    int socket = -1;
    if (m_connection != nullptr && dbus_connection_get_unix_fd(m_connection, &socket)) {
        descriptors.push_back(pollfd{socket, POLLIN, 0});
    }
}

void Bus::update()
{
    bool const nothingToRead = m_nothing_to_read;
    m_nothing_to_read = false;
    if (m_connection == nullptr) {
        return;
    }
    if (!nothingToRead || dbus_connection_has_messages_to_send(m_connection)) {
        dbus_connection_read_write(m_connection, 0);
    }
    while (DBusMessage* incoming = dbus_connection_pop_message(m_connection)) {
        if (dbus_message_get_type(incoming) == DBUS_MESSAGE_TYPE_SIGNAL) {
            dispatchSignal(incoming);
        }
        dbus_message_unref(incoming);
    }
    if (!dbus_connection_get_is_connected(m_connection)) {
        std::printf("Lost the connection to the system bus: ending with status %d to be started again\n",
                    EXIT_BUS_LOST);
        std::fflush(stdout);
        std::exit(EXIT_BUS_LOST);
    }
}

void Bus::dispatchSignal(DBusMessage* incoming)
{
    char const* path = dbus_message_get_path(incoming);
    char const* interface = dbus_message_get_interface(incoming);
    char const* member = dbus_message_get_member(incoming);
    if (path == nullptr || interface == nullptr || member == nullptr) {
        return;
    }
    Message message(dbus_message_ref(incoming));
    std::string const memberName(member);
    // Callbacks may create proxies, so walk a copy of the list and skip any
    // proxy that has gone away in the meantime.
    std::vector<Proxy*> const proxies = m_proxies;
    for (Proxy* proxy : proxies) {
        if (std::find(m_proxies.begin(), m_proxies.end(), proxy) == m_proxies.end()) {
            continue;
        }
        if (proxy->getPath() != path || proxy->getInterface() != interface) {
            continue;
        }
        // Every proxy reads the signal from its first argument.
        message.rewind();
        proxy->deliverSignal(memberName, &message);
    }
}

} // namespace DBus
