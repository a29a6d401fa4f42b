#pragma once

#include "DBus/DBusObjectWithProperties.h"

#include <string>

// One of the two hot-end slots of the print head: properties only.
class DBusPrinterHeadSlot : public DBusObjectWithProperties
{
public:
    static constexpr char const* SERVICE = "nl.orvane.printer";
    static constexpr char const* PATH_PREFIX = "/nl/orvane/printer/head/0/slot/";
    static constexpr char const* INTERFACE = "nl.orvane";
    static constexpr int SLOT_COUNT = 2;

    // One object per slot; an index other than 0 or 1 is a programming error
    // that stops the process.
    static DBusPrinterHeadSlot* getInstance(int index);
    // The printer's "hotend_count" as a number of slots that exist: from 0 to
    // SLOT_COUNT, whatever the service reports (0 while it reports none).
    // Screens that make one slot object per hot-end count with this.
    static int getSlotCount();

private:
    explicit DBusPrinterHeadSlot(int index);
};
