/*
 * A single property cache for the print head, created on the first getInstance and never deleted;
 * all its behaviour is inherited.
 */
#include "DBus/DBusPrinterHead.h"

#include "DBus/Proxy.h"

#include <memory>

DBusPrinterHead* DBusPrinterHead::getInstance()
{
    static DBusPrinterHead* instance = new DBusPrinterHead();
    return instance;
}

DBusPrinterHead::DBusPrinterHead()
    : DBusObjectWithProperties(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}
