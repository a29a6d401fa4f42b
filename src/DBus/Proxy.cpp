/*
 * Represents one remote object to the shared Bus: construction registers the proxy and asks the
 * bus to follow the service, attachSignal adds a match rule and stores one callback per signal
 * member, and the bus hands signals and owner changes back through deliverSignal and
 * deliverOwnerChange.
 */
#include "DBus/Proxy.h"

#include "DBus/Bus.h"
#include "DBus/Call.h"

#include <utility>

namespace DBus {

Proxy::Proxy(std::string service, std::string path, std::string interface)
    : m_service(std::move(service)), m_path(std::move(path)), m_interface(std::move(interface))
{
    Bus::getInstance()->addProxy(this);
    Bus::getInstance()->followService(m_service);
}

Proxy::~Proxy()
{
    // Undoes the registration made in the constructor.
    Bus::getInstance()->removeProxy(this);
}

std::shared_ptr<Call> Proxy::createCall(std::string const& method) const
{
    return std::make_shared<Call>(m_service, m_path, m_interface, method);
}

void Proxy::attachSignal(std::string const& member, SignalCallback callback)
{
    Bus::getInstance()->addMatch(getFilter(member));
    m_signals[member] = std::move(callback);
}

void Proxy::detachSignal(std::string const& member)
{
    Bus::getInstance()->removeMatch(getFilter(member));
    m_signals.erase(member);
}

std::string Proxy::getFilter(std::string const& member) const
{
    // Empty names are left out of the rule, so with service "a.b", an empty path and interface and
    // member "m" the rule reads "type='signal', sender='a.b', member='m'".
    std::string rule = "type='signal'";
    if (!m_service.empty()) {
        rule += ", sender='" + m_service + "'";
    }
    if (!m_path.empty()) {
        rule += ", path='" + m_path + "'";
    }
    if (!m_interface.empty()) {
        rule += ", interface='" + m_interface + "'";
    }
    rule += ", member='" + member + "'";
    return rule;
}

void Proxy::deliverSignal(std::string const& member, Message* message) const
{
    auto const found = m_signals.find(member);
    // A member without an entry, or with an empty callback, is ignored.
    if (found == m_signals.end() || !found->second) {
        return;
    }
    // A copy, so that a callback may replace its own subscription.
    SignalCallback const callback = found->second;
    callback(message);
}

void Proxy::attachServiceOwnerChanged(std::function<void(bool present)> callback)
{
    m_owner_callbacks.add(std::move(callback));
}

void Proxy::deliverOwnerChange(bool present) const
{
    m_owner_callbacks.call(present);
}

} // namespace DBus
