/*
 * Keeps up to two slot property caches. Each is created on the first request for its index, with
 * the index appended to the path, and is never deleted.
 */
#include "DBus/DBusPrinterHeadSlot.h"

#include "Check.h"
#include "DBus/DBusPrinter.h"
#include "DBus/Proxy.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

DBusPrinterHeadSlot* DBusPrinterHeadSlot::getInstance(int index)
{
    // The check runs before the array is indexed, so a bad index never reaches it.
    DISPLAY_CHECK(index >= 0 && index < 2);
    static std::array<DBusPrinterHeadSlot*, SLOT_COUNT> instances{};
    if (instances[index] == nullptr) {
        instances[index] = new DBusPrinterHeadSlot(index);
    }
    return instances[index];
}

int DBusPrinterHeadSlot::getSlotCount()
{
    // Example: a reported count of 3 gives 2, and -1 gives 0.
    return std::clamp(DBusPrinter::getInstance()->getProperty("hotend_count").getInt(), 0, SLOT_COUNT);
}

DBusPrinterHeadSlot::DBusPrinterHeadSlot(int index)
    : DBusObjectWithProperties(
          std::make_unique<DBus::Proxy>(SERVICE, PATH_PREFIX + std::to_string(index), INTERFACE))
{}
