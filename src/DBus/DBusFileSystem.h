#pragma once

#include "DBus/CallbackList.h"

#include <functional>
#include <memory>

namespace DBus {
class Message;
class Proxy;
} // namespace DBus

// Tells screens when a drive has been mounted or unmounted, from the system
// manager's unit signals. Every mount unit counts, not only USB drives; the
// screens then look at FileSystem::getUsbPartitions().
class DBusFileSystem
{
public:
    static constexpr char const* PATH = "/org/freedesktop/systemd1";
    static constexpr char const* INTERFACE = "org.freedesktop.systemd1.Manager";

    static DBusFileSystem* getInstance();

    void attachOnUsbNewStorage(std::function<void()> callback);
    void attachOnUsbRemoved(std::function<void()> callback);

private:
    DBusFileSystem();
    ~DBusFileSystem();
    // Runs callbacks when the unit named by the signal is a mount unit.
    static void onUnit(DBus::Message* message, char const* report, CallbackList<> const& callbacks);

    std::unique_ptr<DBus::Proxy> m_proxy;
    CallbackList<> m_new_storage_callbacks;
    CallbackList<> m_removed_callbacks;
};
