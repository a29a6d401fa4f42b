/*
 * Tests the bus wrapper's behaviour around its connection: neutral answers and an error line
 * without a bus, the socket it offers for polling, and delivery of signals that a blocking call
 * read ahead. Further tests follow a service's name as it comes, goes or changes owner, make a
 * paused service fail calls at once until it answers a ping again, and end the process with its
 * own exit status when the bus itself disappears.
 */
#include "DBus/Bus.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"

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
    // Points libdbus at an address that cannot be reached before the first getInstance tries to
    // connect.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", PrivateBus::unreachableAddress().c_str(), 1);
    testing::internal::CaptureStderr();
    DBus::Bus* bus = DBus::Bus::getInstance();
    std::string const complaint = testing::internal::GetCapturedStderr();
    // rfind from position 0 returning 0 means the complaint starts with that text.
    EXPECT_EQ(complaint.rfind("DBUS: Connection Error (", 0), 0u) << complaint;
    EXPECT_EQ(bus->getConnection(), nullptr);

    DBus::Proxy proxy("nl.orvane.system", "/nl/orvane/system", "nl.orvane");
    bool called = false;
    // With no connection this callback must never run, which the last check confirms.
    proxy.attachSignal("onReboot", [&](DBus::Message*) { called = true; });
    bus->update();

    auto call = proxy.createCall("getLanguage");
    call->param("x");
    testing::internal::CaptureStdout();
    // The call fails before sending, prints why, and its reads give the neutral "" and -1.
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
    // One descriptor is expected: the connection's socket.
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
    // A zero timeout poll returning 0 shows the socket is quiet while the signal still waits in
    // the queue.
    EXPECT_EQ(poll(descriptors.data(), 1, 0), 0);
    // Even when told the socket has nothing to read, update must still hand out the queued signal.
    bus->setNothingToRead(true);
    bus->update();
    EXPECT_EQ(signals, std::vector<std::string>{"printing"});
}

// Starting, ending and taking over a service's name each reach the proxies
// of that service, and only them.
TEST(BusTest, ProxiesHearWhenTheirServiceComesAndGoes)
{
    PrivateBus privateBus;
    DBus::Proxy proxy("org.tavir.test", "/test", "org.tavir.Test");
    // A proxy of another service, whose callback must stay silent throughout.
    DBus::Proxy other("org.tavir.other", "/test", "org.tavir.Test");
    std::vector<std::string> heard;
    proxy.attachServiceOwnerChanged([&heard](bool present) { heard.push_back(present ? "came" : "went"); });
    other.attachServiceOwnerChanged(
        [&heard](bool present) { heard.push_back(present ? "other came" : "other went"); });
    PrivateBus::sync();

    // Held by pointer so it can be killed in the middle of the test.
    auto first = std::make_unique<MockService>("org.tavir.test");
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard, std::vector<std::string>{"came"}) << "a service that starts after the program";

    heard.clear();
    first->kill();
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard, std::vector<std::string>{"went"}) << "a service that ends";

    heard.clear();
    MockService second("org.tavir.test");
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard, std::vector<std::string>{"came"}) << "a service that starts again";

    heard.clear();
    MockService third("org.tavir.test");
    // A second connection taking the name shows as the old owner going and a new one coming: two
    // entries.
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"went", "came"})) << "a name taken over by another connection";
}

// A service that stands still costs one time-out; then its calls fail at once
// without going out, until it answers the bus's ping again.
TEST(BusTest, AHungServiceFailsAtOnceUntilItAnswersAgain)
{
    TestClock clock;
    PrivateBus privateBus;
    MockService service("org.tavir.test");
    service.addMethodReturning("/test", "getState", "", "s", "'idle'", "org.tavir.Test");
    DBus::Bus* bus = DBus::Bus::getInstance();
    DBus::Proxy proxy("org.tavir.test", "/test", "org.tavir.Test");
    auto state = [&proxy] {
        auto call = proxy.createCall("getState");
        call->call();
        return call->readString();
    };
    EXPECT_EQ(state(), "idle");

    // Short, so that the test does not wait long.
    bus->setCallTimeout(300);
    service.pause();
    testing::internal::CaptureStdout();
    // The first call after the pause waits out the 300 ms timeout and marks the service as hung.
    EXPECT_EQ(state(), "") << "the call that times out";
    std::string const timedOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(timedOut.find("Error on DBus call: 'Did not receive a reply"), std::string::npos) << timedOut;
    EXPECT_NE(
        timedOut.find("org.tavir.test does not answer: its calls fail at once until it answers again\n"),
        std::string::npos)
        << timedOut;
    EXPECT_TRUE(bus->isServiceHung("org.tavir.test"));
    EXPECT_FALSE(bus->isServiceHung("org.tavir.other"));

    // Each frame's call fails at once with the short message; update and the clock advance by
    // PING_INTERVAL_MS let pings go out, which the paused service leaves unanswered.
    for (int frame = 0; frame < 3; ++frame) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(state(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error on DBus call: 'org.tavir.test does not answer'\n");
        bus->update();
        clock.advance(DBus::Bus::PING_INTERVAL_MS);
    }
    EXPECT_TRUE(bus->isServiceHung("org.tavir.test")) << "a stopped service answers no ping";

    service.resume();
    testing::internal::CaptureStdout();
    // Output is captured around recovery to check the single "answers again" line.
    bool const answered = PrivateBus::deliverUntil([&] { return !bus->isServiceHung("org.tavir.test"); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "org.tavir.test answers again\n");
    ASSERT_TRUE(answered);
    EXPECT_EQ(state(), "idle");
    // The calls that failed at once never reached the service.
    EXPECT_EQ(service.calls("/test"), (std::vector<std::string>{"getState()", "getState()", "getState()"}));
}

// A new owner of a hung service's name is a fresh start.
TEST(BusTest, AHungServiceThatEndsAndStartsAgainIsCalledAgain)
{
    PrivateBus privateBus;
    auto service = std::make_unique<MockService>("org.tavir.test");
    service->addMethodReturning("/test", "getState", "", "s", "'idle'", "org.tavir.Test");
    DBus::Bus* bus = DBus::Bus::getInstance();
    bus->setCallTimeout(300);
    DBus::Proxy proxy("org.tavir.test", "/test", "org.tavir.Test");
    service->pause();
    testing::internal::CaptureStdout();
    // One timed-out call is enough to mark the service as hung.
    proxy.createCall("getState")->call();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bus->isServiceHung("org.tavir.test"));

    service->kill();
    MockService again("org.tavir.test");
    again.addMethodReturning("/test", "getState", "", "s", "'printing'", "org.tavir.Test");
    // The new owner of the name clears the hung mark without any ping being answered.
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !bus->isServiceHung("org.tavir.test"); }));
    auto call = proxy.createCall("getState");
    EXPECT_TRUE(call->call());
    EXPECT_EQ(call->readString(), "printing");
}

// The process ends with its documented status and a word on standard output,
// not with libdbus's silent status 1, so that the service manager starts it
// again on a fresh bus.
TEST(BusDeathTest, EndsWithItsStatusWhenTheBusGoesAway)
{
    // Held by pointer so the bus can be taken away while the connection still exists.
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
            // Waits up to a second for the socket before each update, so the loop notices the lost
            // bus.
            poll(descriptors.data(), descriptors.size(), 1000);
            bus->update();
        }
    };
    // The exit status must be EXIT_BUS_LOST and standard error must carry the ending message.
    EXPECT_EXIT(updateUntilTheEnd(), testing::ExitedWithCode(DBus::Bus::EXIT_BUS_LOST),
                "Lost the connection to the system bus: ending with status 69 to be started again");
}

} // namespace
