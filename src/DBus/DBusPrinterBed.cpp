/*
 * A single property cache for the build plate, created on the first getInstance and never deleted;
 * all its behaviour is inherited.
 */
#include "DBus/DBusPrinterBed.h"

#include "DBus/Proxy.h"

#include <memory>

DBusPrinterBed* DBusPrinterBed::getInstance()
{
    static DBusPrinterBed* instance = new DBusPrinterBed();
    return instance;
}

DBusPrinterBed::DBusPrinterBed()
    : DBusObjectWithProperties(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}
