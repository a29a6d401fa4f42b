/*
 * Drives the frame lighting through blocking calls on one singleton proxy. Hue, saturation and
 * both brightness values share setDouble and getDouble, which differ only in the method name. The
 * flag and blink calls build their arguments by hand.
 */
#include "DBus/DBusLed.h"

#include "DBus/Call.h"
#include "DBus/Proxy.h"

DBusLed* DBusLed::getInstance()
{
    static DBusLed* instance = new DBusLed();
    return instance;
}

DBusLed::DBusLed() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}

void DBusLed::setDouble(char const* method, double value)
{
    auto call = m_proxy->createCall(method);
    call->param(value);
    call->call();
}

double DBusLed::getDouble(char const* method)
{
    auto call = m_proxy->createCall(method);
    // The value is read after call(), so a failed call leaves readDouble to give its neutral
    // value.
    call->call();
    return call->readDouble();
}

void DBusLed::setMainLightingHue(double value)
{
    setDouble("setMainLightingHue", value);
}

double DBusLed::getMainLightingHue()
{
    return getDouble("getMainLightingHue");
}

void DBusLed::setMainLightingSaturation(double value)
{
    setDouble("setMainLightingSaturation", value);
}

double DBusLed::getMainLightingSaturation()
{
    return getDouble("getMainLightingSaturation");
}

void DBusLed::setMainLightingBrightness(double value)
{
    setDouble("setMainLightingBrightness", value);
}

double DBusLed::getMainLightingBrightness()
{
    return getDouble("getMainLightingBrightness");
}

void DBusLed::setMainLightingUserBrightness(double value)
{
    setDouble("setMainLightingUserBrightness", value);
}

double DBusLed::getMainLightingUserBrightness()
{
    return getDouble("getMainLightingUserBrightness");
}

void DBusLed::setMainLightingModeFlag(std::string const& name, bool on)
{
    auto call = m_proxy->createCall("setMainLightingModeFlag");
    call->param(name);
    // The arguments go as "s" then "b", in that order.
    call->param(on);
    call->call();
}

bool DBusLed::getMainLightingModeFlag(std::string const& name)
{
    auto call = m_proxy->createCall("getMainLightingModeFlag");
    call->param(name);
    call->call();
    return call->readBoolean();
}

void DBusLed::blinkMainLighting(double value, int number)
{
    auto call = m_proxy->createCall("blinkMainLighting");
    call->param(value);
    // number goes as unsigned "u", after the "d" value.
    call->param(number);
    call->call();
}
