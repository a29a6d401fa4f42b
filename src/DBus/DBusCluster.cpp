/*
 * Asks the cluster service, through a singleton proxy, to reset settings, sending the fixed string
 * USER as the only argument.
 */
#include "DBus/DBusCluster.h"

#include "DBus/Call.h"
#include "DBus/Proxy.h"

DBusCluster* DBusCluster::getInstance()
{
    static DBusCluster* instance = new DBusCluster();
    return instance;
}

DBusCluster::DBusCluster() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}

void DBusCluster::resetSettings()
{
    auto call = m_proxy->createCall("resetSettings");
    call->param("USER");
    call->call();
}
