#pragma once

#include <memory>

namespace DBus {
class Proxy;
}

// The beeper.
class DBusBeep
{
public:
    static constexpr char const* SERVICE = "nl.orvane.beep";
    static constexpr char const* PATH = "/nl/orvane/beep";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusBeep* getInstance();

    // Frequency in hertz and duration in milliseconds, both sent unsigned.
    void beep(int frequency, int duration);

private:
    DBusBeep();

    std::unique_ptr<DBus::Proxy> m_proxy;
};
