/*
 * Keeps a local copy of a remote object's named properties. The constructor subscribes to change
 * signals and to the service coming back, and then fetches every property. Later changes overwrite
 * single entries and notify that name's callbacks. Reads come from the local map. Writes go to the
 * service and show up locally only after it announces them.
 */
#include "DBus/DBusObjectWithProperties.h"

#include "DBus/Call.h"
#include "DBus/Message.h"

#include <utility>

DBusObjectWithProperties::DBusObjectWithProperties(std::unique_ptr<DBus::Proxy> proxy)
    : m_proxy(std::move(proxy))
{
    m_proxy->attachSignal("propertyChanged", [this](DBus::Message* message) { onPropertyChanged(message); });
    m_proxy->attachServiceOwnerChanged([this](bool present) {
        if (present) {
            fetchProperties();
        }
    });
    fetchProperties();
}

void DBusObjectWithProperties::fetchProperties()
{
    std::shared_ptr<DBus::Call> call = m_proxy->createCall("getProperties");
    // On a failure the earlier cache is kept as it was; it is not emptied.
    if (!call->call()) {
        return;
    }
    m_properties = call->readStringVariantDictionary();
    // Whoever follows a property hears its value from the service that came;
    // each callback gets its own copy, taken before any of them runs.
    std::map<std::string, Variant> const fetched = m_properties;
    for (auto const& [name, value] : fetched) {
        auto const listeners = m_callbacks.find(name);
        if (listeners != m_callbacks.end()) {
            listeners->second.call(value);
        }
    }
}

Variant DBusObjectWithProperties::getProperty(std::string const& name)
{
    // operator[] inserts a default Variant for a missing name, which is why this method cannot be
    // const.
    return m_properties[name];
}

bool DBusObjectWithProperties::setProperty(std::string const& name, Variant const& value)
{
    std::shared_ptr<DBus::Call> call = m_proxy->createCall("setProperty");
    call->param(name);
    call->param(value);
    call->call();
    return call->readBoolean();
}

void DBusObjectWithProperties::attachPropertyChanged(std::string const& name, PropertyCallback callback)
{
    m_callbacks[name].add(std::move(callback));
}

void DBusObjectWithProperties::onPropertyChanged(DBus::Message* message)
{
    std::string const name = message->readString();
    // Without a name there is nothing to update.
    if (name.empty()) {
        return;
    }
    Variant const value = message->readVariant();
    // The cache is updated before the callbacks run, so a callback that calls getProperty sees the
    // new value.
    m_properties[name] = value;
    auto const listeners = m_callbacks.find(name);
    if (listeners != m_callbacks.end()) {
        listeners->second.call(value);
    }
}
