/*
 * Sends tones to the beeper service through a proxy built on first use of the singleton. Each beep
 * is one blocking call with two unsigned arguments.
 */
#include "DBus/DBusBeep.h"

#include "DBus/Call.h"
#include "DBus/Proxy.h"

DBusBeep* DBusBeep::getInstance()
{
    static DBusBeep* instance = new DBusBeep();
    return instance;
}

DBusBeep::DBusBeep() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}

void DBusBeep::beep(int frequency, int duration)
{
    auto call = m_proxy->createCall("beep");
    call->param(frequency);
    call->param(duration);
    call->call();
}
