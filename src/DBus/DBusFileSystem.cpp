/*
 * Watches the system manager's unit signals and turns each added or removed mount unit into a run
 * of the matching callback list. Both signal handlers share onUnit and differ only in the log
 * prefix and the list they run.
 */
#include "DBus/DBusFileSystem.h"

#include "DBus/Message.h"
#include "DBus/Proxy.h"

#include <cstdio>
#include <string>

DBusFileSystem* DBusFileSystem::getInstance()
{
    static DBusFileSystem* instance = new DBusFileSystem();
    return instance;
}

DBusFileSystem::DBusFileSystem() : m_proxy(std::make_unique<DBus::Proxy>("", PATH, INTERFACE))
{
    m_proxy->attachSignal("UnitNew", [this](DBus::Message* message) {
        onUnit(message, "attachOnUsbNewStorage: mounted ", m_new_storage_callbacks);
    });
    m_proxy->attachSignal("UnitRemoved", [this](DBus::Message* message) {
        onUnit(message, "attachOnUsbRemoved: unmounted ", m_removed_callbacks);
    });
}

DBusFileSystem::~DBusFileSystem() = default;

void DBusFileSystem::onUnit(DBus::Message* message, char const* report, CallbackList<> const& callbacks)
{
    std::string const unit = message->readString();
    // The unit kind is the text after the last dot, so home.mount gives mount. A name without a
    // dot is compared whole, and every other kind is ignored without logging.
    std::size_t const dot = unit.rfind('.');
    std::string const kind = dot == std::string::npos ? unit : unit.substr(dot + 1);
    if (kind != "mount") {
        return;
    }
    std::fprintf(stderr, "%s%s\n", report, unit.c_str());
    callbacks.call();
}

void DBusFileSystem::attachOnUsbNewStorage(std::function<void()> callback)
{
    m_new_storage_callbacks.add(std::move(callback));
}

void DBusFileSystem::attachOnUsbRemoved(std::function<void()> callback)
{
    m_removed_callbacks.add(std::move(callback));
}
