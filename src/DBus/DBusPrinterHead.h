#pragma once

#include "DBus/DBusObjectWithProperties.h"

// The print head object of the printer service: properties only.
class DBusPrinterHead : public DBusObjectWithProperties
{
public:
    static constexpr char const* SERVICE = "nl.orvane.printer";
    static constexpr char const* PATH = "/nl/orvane/printer/head/0";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusPrinterHead* getInstance();

private:
    DBusPrinterHead();
};
