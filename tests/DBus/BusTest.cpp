#include "DBus/Bus.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"
#include "Support/PrivateBus.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(BusTest, WithoutABusEverythingGivesItsNeutralValue)
{
    setenv("DBUS_SYSTEM_BUS_ADDRESS", PrivateBus::unreachableAddress().c_str(), 1);
    testing::internal::CaptureStderr();
    DBus::Bus* bus = DBus::Bus::getInstance();
    std::string const complaint = testing::internal::GetCapturedStderr();
    EXPECT_EQ(complaint.rfind("DBUS: Connection Error (", 0), 0u) << complaint;
    EXPECT_EQ(bus->getConnection(), nullptr);

    DBus::Proxy proxy("nl.orvane.system", "/nl/orvane/system", "nl.orvane");
    bool called = false;
    proxy.attachSignal("onReboot", [&](DBus::Message*) { called = true; });
    bus->update();

    auto call = proxy.createCall("getLanguage");
    call->param("x");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(call->call());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error on DBus call: 'Not connected to the bus'\n");
    EXPECT_EQ(call->readString(), "");
    EXPECT_EQ(call->readInt(), -1);
    EXPECT_FALSE(called);
}

} // namespace
