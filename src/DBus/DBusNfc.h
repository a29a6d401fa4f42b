#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace DBus {
class Proxy;
}

// The NFC service that reads the tags on material spools. Slots are the
// hot-end slots 0 and 1.
class DBusNfc
{
public:
    static constexpr char const* SERVICE = "nl.orvane.nfc";
    static constexpr char const* PATH = "/nl/orvane/nfc";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusNfc* getInstance();

    // The tag linked to slot; empty when none is or on a failure.
    std::string getLinkedTagUID(int slot);
    // The two amounts in reply order, each -1 without an answer.
    std::pair<double, double> getMaterialAmount(int slot);
    bool isHardwareDetected();
    std::map<std::string, std::string> getAllVisibleTags();

private:
    DBusNfc();

    std::unique_ptr<DBus::Proxy> m_proxy;
};
