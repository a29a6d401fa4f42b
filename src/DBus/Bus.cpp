#include "DBus/Bus.h"

#include "Clock.h"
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
        handleMessage(incoming);
        dbus_message_unref(incoming);
    }
    pingHungServices();
    if (!dbus_connection_get_is_connected(m_connection)) {
        std::printf("Lost the connection to the system bus: ending with status %d to be started again\n",
                    EXIT_BUS_LOST);
        std::fflush(stdout);
        std::exit(EXIT_BUS_LOST);
    }
}

void Bus::handleMessage(DBusMessage* incoming)
{
    int const type = dbus_message_get_type(incoming);
    if (type == DBUS_MESSAGE_TYPE_SIGNAL) {
        if (!handleOwnerChange(incoming)) {
            dispatchSignal(incoming);
        }
    } else if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
        handleReply(incoming);
    }
}

void Bus::followService(std::string const& service)
{
    if (service.empty() || service[0] == ':') {
        return;
    }
    Service& state = m_services[service];
    if (state.followed) {
        return;
    }
    state.followed = true;
    addMatch("type='signal', sender='" DBUS_SERVICE_DBUS "', path='" DBUS_PATH_DBUS
             "', interface='" DBUS_INTERFACE_DBUS "', member='NameOwnerChanged', arg0='" +
             service + "'");
}

bool Bus::isServiceHung(std::string const& service) const
{
    auto const found = m_services.find(service);
    return found != m_services.end() && found->second.hung;
}

void Bus::setServiceHung(std::string const& service)
{
    if (service.empty()) {
        return;
    }
    Service& state = m_services[service];
    if (!state.hung) {
        std::printf("%s does not answer: its calls fail at once until it answers again\n", service.c_str());
    }
    state.hung = true;
}

bool Bus::handleOwnerChange(DBusMessage* incoming)
{
    char const* sender = dbus_message_get_sender(incoming);
    if (!dbus_message_is_signal(incoming, DBUS_INTERFACE_DBUS, "NameOwnerChanged") || sender == nullptr ||
        std::strcmp(sender, DBUS_SERVICE_DBUS) != 0) {
        return false;
    }
    Message message(dbus_message_ref(incoming));
    std::string const name = message.readString();
    std::string const oldOwner = message.readString();
    std::string const newOwner = message.readString();
    auto const found = m_services.find(name);
    if (found == m_services.end()) {
        return true;
    }
    // A new owner, or none, is a fresh start: nothing is waited for any more.
    found->second.hung = false;
    found->second.ping_serial = 0;
    if (!oldOwner.empty()) {
        deliverOwnerChange(name, false);
    }
    if (!newOwner.empty()) {
        deliverOwnerChange(name, true);
    }
    return true;
}

void Bus::deliverOwnerChange(std::string const& service, bool present)
{
    // As with signals: callbacks may create proxies or let them go.
    std::vector<Proxy*> const proxies = m_proxies;
    for (Proxy* proxy : proxies) {
        if (std::find(m_proxies.begin(), m_proxies.end(), proxy) != m_proxies.end() &&
            proxy->getService() == service) {
            proxy->deliverOwnerChange(present);
        }
    }
}

void Bus::handleReply(DBusMessage* incoming)
{
    std::uint32_t const serial = dbus_message_get_reply_serial(incoming);
    if (serial == 0) {
        return;
    }
    for (auto& [name, state] : m_services) {
        if (state.ping_serial != serial) {
            continue;
        }
        state.ping_serial = 0;
        // Any answer of the service itself is life, even an error; the bus
        // daemon answers for a service that is gone.
        char const* sender = dbus_message_get_sender(incoming);
        bool const fromDaemon = sender != nullptr && std::strcmp(sender, DBUS_SERVICE_DBUS) == 0;
        if (state.hung && !(dbus_message_get_type(incoming) == DBUS_MESSAGE_TYPE_ERROR && fromDaemon)) {
            state.hung = false;
            std::printf("%s answers again\n", name.c_str());
        }
        return;
    }
}

void Bus::pingHungServices()
{
    std::uint64_t const now = getMilliseconds();
    for (auto& [name, state] : m_services) {
        // One ping at a time: a stopped service answers it when it goes on,
        // and unanswered calls must not pile up at the bus daemon.
        if (!state.hung || state.ping_serial != 0 || now - state.ping_time < PING_INTERVAL_MS) {
            continue;
        }
        DBusMessage* ping = dbus_message_new_method_call(name.c_str(), "/", DBUS_INTERFACE_PEER, "Ping");
        if (ping == nullptr) {
            continue;
        }
        dbus_uint32_t serial = 0;
        if (dbus_connection_send(m_connection, ping, &serial)) {
            state.ping_serial = serial;
            state.ping_time = now;
        }
        dbus_message_unref(ping);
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
