#include "DBus/DBusPrinterHeadSlot.h"

#include "DBus/Proxy.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <memory>

DBusPrinterHeadSlot* DBusPrinterHeadSlot::getInstance(int index)
{
    assert(index >= 0 && index < 2);
    // Builds without assertions must not index past the table either.
    if (index < 0 || index >= SLOT_COUNT) {
        std::abort();
    }
    static std::array<DBusPrinterHeadSlot*, SLOT_COUNT> instances{};
    if (instances[index] == nullptr) {
        instances[index] = new DBusPrinterHeadSlot(index);
    }
    return instances[index];
}

DBusPrinterHeadSlot::DBusPrinterHeadSlot(int index)
    : DBusObjectWithProperties(
          std::make_unique<DBus::Proxy>(SERVICE, PATH_PREFIX + std::to_string(index), INTERFACE))
{}
