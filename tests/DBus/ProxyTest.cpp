/*
 * Checks how DBus::Proxy builds its match rules and routes signals to callbacks, using a mock
 * service on a private bus. Callbacks append "<proxy>:<first argument>" to the shared deliveries
 * list, which each test clears before use. The routing test emits a marker signal after each
 * signal under test and pumps the bus until the marker arrives, so everything delivered before it
 * can be compared in one step. Other tests replace and detach callbacks, and run a blocking call
 * and create new proxies from inside a callback.
 */
#include "DBus/Proxy.h"

#include "DBus/Bus.h"
#include "DBus/Call.h"
#include "DBus/Message.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* SERVICE = "org.tavir.test";
constexpr char const* TEST_INTERFACE = "org.tavir.Test";
constexpr char const* OTHER_INTERFACE = "org.tavir.Other";

struct FilterCase
{
    char const* service;
    char const* path;
    char const* interface;
    char const* member;
    char const* rule;
};

TEST(ProxyTest, MatchRulesNameOnlyWhatTheProxyKnows)
{
    // getFilter starts with type='signal' and ends with member. Sender, path and interface appear
    // in that order, and only when the proxy's value for them is not empty.
    FilterCase const cases[] = {
        {"nl.orvane.printer", "/nl/orvane/printer", "nl.orvane", "onError",
         "type='signal', sender='nl.orvane.printer', path='/nl/orvane/printer', interface='nl.orvane', "
         "member='onError'"},
        {"", "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager", "UnitNew",
         "type='signal', path='/org/freedesktop/systemd1', interface='org.freedesktop.systemd1.Manager', "
         "member='UnitNew'"},
        {"nl.orvane.beep", "", "", "x", "type='signal', sender='nl.orvane.beep', member='x'"},
        {"", "", "", "x", "type='signal', member='x'"},
    };
    for (auto const& c : cases) {
        DBus::Proxy proxy(c.service, c.path, c.interface);
        EXPECT_EQ(proxy.getFilter(c.member), c.rule);
    }
}

// Every delivery, as "<proxy>:<first argument>".
std::vector<std::string> deliveries;

// Attaches a callback that reads the first argument as a string. Attaching the same member again
// on one proxy replaces the earlier callback.
void record(DBus::Proxy& proxy, char const* name, char const* member)
{
    proxy.attachSignal(member, [name](DBus::Message* message) {
        deliveries.push_back(std::string(name) + ":" + message->readString());
    });
}

struct RoutingCase
{
    char const* name;
    char const* path;
    char const* interface;
    char const* member;
    std::vector<std::string> expected;
};

TEST(ProxyTest, SignalsReachEveryProxyOfTheirPathAndInterfaceInCreationOrder)
{
    PrivateBus bus;
    MockService service(SERVICE);

    // Its empty interface lets every interface at /test/a through the bus,
    // so that only the program's own routing decides; it never receives.
    DBus::Proxy any("", "/test/a", "");
    record(any, "any", "Ping");
    record(any, "any", "Pong");
    // first and second share a path and an interface and are created in this order, and that is
    // the order in which their deliveries are expected.
    DBus::Proxy first("", "/test/a", TEST_INTERFACE);
    record(first, "first", "Ping");
    DBus::Proxy second(SERVICE, "/test/a", TEST_INTERFACE);
    record(second, "second", "Ping");
    DBus::Proxy other("", "/test/a", OTHER_INTERFACE);
    record(other, "other", "Ping");
    DBus::Proxy elsewhere("", "/test/b", TEST_INTERFACE);
    record(elsewhere, "elsewhere", "Ping");
    // Senders are not compared: only the bus's match rule filters on them.
    DBus::Proxy foreign("org.tavir.foreign", "/test/b", OTHER_INTERFACE);
    record(foreign, "foreign", "Ping");
    DBus::Proxy marker("", "/test/marker", TEST_INTERFACE);
    record(marker, "marker", "Marker");
    PrivateBus::sync();

    // Pong reaches no one, because its only callback is on "any", which never receives. No rule
    // admits Other signals at /test/b from this service: foreign's rule names another sender, and
    // elsewhere's names the Test interface.
    RoutingCase const cases[] = {
        {"both proxies of path and interface, each from the first argument",
         "/test/a",
         TEST_INTERFACE,
         "Ping",
         {"first:x", "second:x"}},
        {"same path, other interface", "/test/a", OTHER_INTERFACE, "Ping", {"other:x"}},
        {"an interface that no proxy has", "/test/a", "org.tavir.Nobody", "Ping", {}},
        {"a member without a callback", "/test/a", TEST_INTERFACE, "Pong", {}},
        {"another path", "/test/b", TEST_INTERFACE, "Ping", {"elsewhere:x"}},
        {"a sender that the rule leaves out", "/test/b", OTHER_INTERFACE, "Ping", {}},
    };
    for (auto const& c : cases) {
        deliveries.clear();
        service.emitSignal(c.path, c.member, "s", "['x']", c.interface);
        // Signals from one sender arrive in order: once the marker is
        // delivered, the signal before it has been dealt with.
        service.emitSignal("/test/marker", "Marker", "s", "['m']", TEST_INTERFACE);
        ASSERT_TRUE(PrivateBus::deliverUntil([] {
            return !deliveries.empty() && deliveries.back() == "marker:m";
        })) << c.name;
        // Drops the marker so that only the signal under test is compared.
        deliveries.pop_back();
        EXPECT_EQ(deliveries, c.expected) << c.name;
    }
}

TEST(ProxyTest, AttachingAgainReplacesAndCallbacksMayCallAndCreateProxies)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addMethodReturning("/test/a", "getState", "", "s", "'printing'", TEST_INTERFACE);

    DBus::Proxy proxy(SERVICE, "/test/a", TEST_INTERFACE);
    std::vector<std::string> seen;
    std::vector<std::unique_ptr<DBus::Proxy>> created;
    // This callback is replaced by the next attach and must never run.
    proxy.attachSignal("Changed", [&](DBus::Message*) { seen.push_back("replaced"); });
    proxy.attachSignal("Changed", [&](DBus::Message* message) {
        seen.push_back(message->readString());
        // A blocking call inside a callback, and enough new proxies to move
        // the bus's list while it is being walked.
        auto call = proxy.createCall("getState");
        // The blocking call runs while the signal is still being dispatched.
        call->call();
        seen.push_back(call->readString());
        for (int i = 0; i < 64; ++i) {
            created.push_back(std::make_unique<DBus::Proxy>(SERVICE, "/test/a", TEST_INTERFACE));
        }
    });
    PrivateBus::sync();

    service.emitSignal("/test/a", "Changed", "s", "['one']", TEST_INTERFACE);
    // Both entries come from the same callback run: first the signal's argument, then the call's
    // reply.
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "printing"}));
    EXPECT_EQ(created.size(), 64u);
}

TEST(ProxyTest, DetachedSignalsAreNoLongerDelivered)
{
    PrivateBus bus;
    MockService service(SERVICE);
    DBus::Proxy proxy("", "/test/a", TEST_INTERFACE);
    deliveries.clear();
    record(proxy, "gone", "Ping");
    record(proxy, "kept", "Marker");
    // Detaching Ping leaves the Marker callback on the same proxy in place.
    proxy.detachSignal("Ping");
    PrivateBus::sync();

    service.emitSignal("/test/a", "Ping", "s", "['x']", TEST_INTERFACE);
    service.emitSignal("/test/a", "Marker", "s", "['m']", TEST_INTERFACE);
    // Ping is emitted first, and signals from one sender arrive in order, so a Ping callback still
    // attached would show up ahead of kept:m.
    ASSERT_TRUE(PrivateBus::deliverUntil([] { return !deliveries.empty(); }));
    EXPECT_EQ(deliveries, std::vector<std::string>{"kept:m"});
}

} // namespace
