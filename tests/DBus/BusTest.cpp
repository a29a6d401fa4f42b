#include "DBus/Bus.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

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

TEST(BusTest, GivesItsSocketToWaitOnAndDeliversWhatABlockingCallReadWhenTheSocketIsQuiet)
{
    PrivateBus privateBus;
    MockService service("org.tavir.test");
    service.addMethodReturning("/test", "getState", "", "s", "'idle'", "org.tavir.Test");
    DBus::Bus* bus = DBus::Bus::getInstance();
    std::vector<pollfd> descriptors;
    bus->addPollDescriptors(descriptors);
    ASSERT_EQ(descriptors.size(), 1u);
    EXPECT_GE(descriptors.front().fd, 0);

    DBus::Proxy proxy("org.tavir.test", "/test", "org.tavir.Test");
    std::vector<std::string> signals;
    proxy.attachSignal("Changed",
                       [&signals](DBus::Message* message) { signals.push_back(message->readString()); });
    PrivateBus::sync();

    // The signal goes out before the reply, so the call reads it off the
    // socket into the connection's queue; then the socket has nothing more.
    service.emitSignal("/test", "Changed", "s", "['printing']", "org.tavir.Test");
    auto call = proxy.createCall("getState");
    call->call();
    EXPECT_EQ(call->readString(), "idle");
    EXPECT_EQ(poll(descriptors.data(), 1, 0), 0);
    bus->setNothingToRead(true);
    bus->update();
    EXPECT_EQ(signals, std::vector<std::string>{"printing"});
}

// The process ends with its documented status and a word on standard output,
// not with libdbus's silent status 1, so that the service manager starts it
// again on a fresh bus.
TEST(BusDeathTest, EndsWithItsStatusWhenTheBusGoesAway)
{
    auto privateBus = std::make_unique<PrivateBus>();
    DBus::Bus* bus = DBus::Bus::getInstance();
    ASSERT_NE(bus->getConnection(), nullptr);
    privateBus.reset();

    auto updateUntilTheEnd = [bus] {
        // The death test matches what the process writes to standard error.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        for (;;) {
            std::vector<pollfd> descriptors;
            bus->addPollDescriptors(descriptors);
            poll(descriptors.data(), descriptors.size(), 1000);
            bus->update();
        }
    };
    EXPECT_EXIT(updateUntilTheEnd(), testing::ExitedWithCode(DBus::Bus::EXIT_BUS_LOST),
                "Lost the connection to the system bus: ending with status 69 to be started again");
}

} // namespace
