#pragma once

#include <memory>
#include <string>

namespace DBus {
class Proxy;
}

// The LED controller of the frame lighting. The scale of every value is the
// service's; getters give -1 (false for a flag) without an answer.
class DBusLed
{
public:
    static constexpr char const* SERVICE = "nl.orvane.led";
    static constexpr char const* PATH = "/nl/orvane/led";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusLed* getInstance();

    void setMainLightingHue(double value);
    double getMainLightingHue();
    void setMainLightingSaturation(double value);
    double getMainLightingSaturation();
    void setMainLightingBrightness(double value);
    double getMainLightingBrightness();
    void setMainLightingUserBrightness(double value);
    double getMainLightingUserBrightness();
    void setMainLightingModeFlag(std::string const& name, bool on);
    bool getMainLightingModeFlag(std::string const& name);
    void blinkMainLighting(double value, int number);

private:
    DBusLed();
    void setDouble(char const* method, double value);
    double getDouble(char const* method);

    std::unique_ptr<DBus::Proxy> m_proxy;
};
