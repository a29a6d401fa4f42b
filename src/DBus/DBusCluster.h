#pragma once

#include <memory>

namespace DBus {
class Proxy;
}

// The cluster service: the printer's membership of a group of printers.
class DBusCluster
{
public:
    static constexpr char const* SERVICE = "nl.orvane.cluster";
    static constexpr char const* PATH = "/nl/orvane/cluster";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusCluster* getInstance();

    // Resets the user's cluster settings ("USER").
    void resetSettings();

private:
    DBusCluster();

    std::unique_ptr<DBus::Proxy> m_proxy;
};
