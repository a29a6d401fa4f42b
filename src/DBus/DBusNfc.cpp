/*
 * Each method sends one call to the NFC service, with the slot as its argument where it takes one,
 * and reads the reply fields in order. Nothing is cached and no signals are followed.
 */
#include "DBus/DBusNfc.h"

#include "DBus/Call.h"
#include "DBus/Proxy.h"

DBusNfc* DBusNfc::getInstance()
{
    static DBusNfc* instance = new DBusNfc();
    return instance;
}

DBusNfc::DBusNfc() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}

std::string DBusNfc::getLinkedTagUID(int slot)
{
    auto call = m_proxy->createCall("getLinkedTagUID");
    call->param(slot);
    call->call();
    return call->readString();
}

std::pair<double, double> DBusNfc::getMaterialAmount(int slot)
{
    auto call = m_proxy->createCall("getMaterialAmount");
    call->param(slot);
    call->call();
    // Two separate statements fix the read order, so first holds the first reply field.
    double const first = call->readDouble();
    double const second = call->readDouble();
    return {first, second};
}

bool DBusNfc::isHardwareDetected()
{
    auto call = m_proxy->createCall("isHardwareDetected");
    call->call();
    return call->readBoolean();
}

std::map<std::string, std::string> DBusNfc::getAllVisibleTags()
{
    auto call = m_proxy->createCall("getAllVisibleTags");
    call->call();
    return call->readStringStringDictionary();
}
