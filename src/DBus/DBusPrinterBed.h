#pragma once

#include "DBus/DBusObjectWithProperties.h"

// The build plate object of the printer service: properties only.
class DBusPrinterBed : public DBusObjectWithProperties
{
public:
    static constexpr char const* SERVICE = "nl.orvane.printer";
    static constexpr char const* PATH = "/nl/orvane/printer/bed";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusPrinterBed* getInstance();

private:
    DBusPrinterBed();
};
