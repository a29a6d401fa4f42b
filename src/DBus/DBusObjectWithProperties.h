#pragma once

#include "DBus/CallbackList.h"
#include "DBus/Proxy.h"
#include "Variant.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace DBus {
class Message;
}

// A remote object that publishes its state as named properties. All of them
// are fetched once when the object is created and kept current from its
// "propertyChanged" signal, so screens read them every frame without a round
// trip. The cache holds whatever the service sends and interprets nothing.
class DBusObjectWithProperties
{
public:
    using PropertyCallback = std::function<void(Variant)>;

    // Subscribes to "propertyChanged" first and then fetches every property,
    // so no change made after the fetch is lost. A failed fetch leaves the
    // cache empty until changes arrive. Each time the service comes (back)
    // every property is fetched again, and the callbacks of each property
    // are called with its value.
    explicit DBusObjectWithProperties(std::unique_ptr<DBus::Proxy> proxy);
    DBusObjectWithProperties(DBusObjectWithProperties const&) = delete;
    DBusObjectWithProperties& operator=(DBusObjectWithProperties const&) = delete;

    std::map<std::string, Variant> const& getProperties() const { return m_properties; }
    // A copy of the cached value; an unknown name gives none, and from then
    // on the cache lists that name with a none value.
    Variant getProperty(std::string const& name);
    // Asks the service to set a property and returns its answer (false on a
    // failure). Only text, integer and double values can be sent. The cache
    // changes when the service announces the new value.
    bool setProperty(std::string const& name, Variant const& value);
    // Called with the new value, after the cache holds it, whenever name changes.
    void attachPropertyChanged(std::string const& name, PropertyCallback callback);

protected:
    DBus::Proxy* getProxy() const { return m_proxy.get(); }

private:
    void fetchProperties();
    void onPropertyChanged(DBus::Message* message);

    std::unique_ptr<DBus::Proxy> m_proxy;
    std::map<std::string, Variant> m_properties;
    std::map<std::string, CallbackList<Variant>> m_callbacks;
};
