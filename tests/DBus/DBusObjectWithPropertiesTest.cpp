/*
 * Tests DBusObjectWithProperties, which keeps a cache of a service's properties. The cache is
 * filled by one getProperties call when the object is built and is then kept current by
 * propertyChanged signals. Each change is written to the cache before the callbacks attached for
 * that name run. setProperty only asks the service, and the cache changes when the service
 * announces the change. When the service is absent, appears later or restarts, the cache is filled
 * from signals or fetched again.
 */
#include "DBus/DBusObjectWithProperties.h"

#include "DBus/Proxy.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* SERVICE = "nl.orvane.printer";
constexpr char const* PATH = "/nl/orvane/printer/bed";
constexpr char const* INTERFACE = "nl.orvane";

std::unique_ptr<DBus::Proxy> makeProxy()
{
    return std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE);
}

// The map is sorted by name and each value is printed with repr: text in quotes, doubles with six
// decimals, booleans as 1 and none as [NONE].
std::string show(std::map<std::string, Variant> const& properties)
{
    std::string result;
    for (auto const& [name, value] : properties) {
        result += name + "=" + value.repr() + " ";
    }
    return result;
}

// cache is the expected cache after the signal, with the marker left out, and calls is the order
// in which the callbacks ran.
struct ChangeCase
{
    char const* name;
    char const* signature;
    char const* arguments;
    std::string cache;
    std::vector<std::string> calls;
};

TEST(DBusObjectWithPropertiesTest, ChangesUpdateTheCacheBeforeTheCallbacksRun)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addProperties(PATH, "{'current_temperature': 21.5, 'buildplate_type': 'glass'}");
    DBusObjectWithProperties object(makeProxy());
    EXPECT_EQ(show(object.getProperties()), "buildplate_type=\"glass\" current_temperature=21.500000 ");

    std::vector<std::string> calls;
    object.attachPropertyChanged("current_temperature", [&](Variant value) {
        // The cache already holds the value that the callback is given.
        calls.push_back("first " + value.repr() + " " + object.getProperty("current_temperature").repr());
    });
    object.attachPropertyChanged("current_temperature",
                                 [&](Variant value) { calls.push_back("second " + value.repr()); });
    // The marker property has a callback so that the test can tell when the signal before it has
    // been handled.
    object.attachPropertyChanged("marker", [&](Variant) { calls.push_back("marker"); });

    // A change to a name that was never fetched adds that name. Nested variants are unwrapped, a
    // non-variant value is stored as it came, and a missing value stores none. Signals without a
    // text name change nothing.
    ChangeCase const cases[] = {
        {"a followed property, callbacks in order",
         "sv",
         "['current_temperature', dbus.Double(60.0, variant_level=1)]",
         "buildplate_type=\"glass\" current_temperature=60.000000 ",
         {"first 60.000000 60.000000", "second 60.000000"}},
        {"a property that nobody follows",
         "sv",
         "['buildplate_type', dbus.String('pei', variant_level=1)]",
         "buildplate_type=\"pei\" current_temperature=60.000000 ",
         {}},
        {"a property that was not fetched",
         "sv",
         "['target_temperature', dbus.Int32(70, variant_level=1)]",
         "buildplate_type=\"pei\" current_temperature=60.000000 target_temperature=70 ",
         {}},
        {"nested variants",
         "sv",
         "['current_temperature', dbus.Double(61.0, variant_level=3)]",
         "buildplate_type=\"pei\" current_temperature=61.000000 target_temperature=70 ",
         {"first 61.000000 61.000000", "second 61.000000"}},
        {"a value of the wrong wire type",
         "ss",
         "['current_temperature', 'hot']",
         "buildplate_type=\"pei\" current_temperature=\"hot\" target_temperature=70 ",
         {"first \"hot\" \"hot\"", "second \"hot\""}},
        {"no value",
         "s",
         "['current_temperature']",
         "buildplate_type=\"pei\" current_temperature=[NONE] target_temperature=70 ",
         {"first [NONE] [NONE]", "second [NONE]"}},
        {"no name",
         "iv",
         "[dbus.Int32(1), dbus.Int32(2, variant_level=1)]",
         "buildplate_type=\"pei\" current_temperature=[NONE] target_temperature=70 ",
         {}},
        {"no arguments at all",
         "",
         "[]",
         "buildplate_type=\"pei\" current_temperature=[NONE] target_temperature=70 ",
         {}},
    };
    // Waits until the propertyChanged subscription is active before the first case sends a signal.
    PrivateBus::sync();
    for (auto const& c : cases) {
        calls.clear();
        service.emitSignal(PATH, "propertyChanged", c.signature, c.arguments);
        service.emitSignal(PATH, "propertyChanged", "sv", "['marker', dbus.Int32(0, variant_level=1)]");
        ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !calls.empty() && calls.back() == "marker"; }))
            << c.name;
        // Removes the marker callback's entry, leaving only the callbacks for this case's signal.
        calls.pop_back();
        auto properties = object.getProperties();
        // Each marker signal also adds marker to the cache, so it is removed before the
        // comparison.
        properties.erase("marker");
        EXPECT_EQ(show(properties), c.cache) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST(DBusObjectWithPropertiesTest, AnUnknownNameReadsAsNoneAndIsListedFromThenOn)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addProperties(PATH, "{'is_present': True}");
    DBusObjectWithProperties object(makeProxy());
    // Reading a name the cache lacks returns none and adds that name with a none value, which is
    // why nozzle_size appears in the next listing.
    EXPECT_TRUE(object.getProperty("nozzle_size").isNone());
    EXPECT_EQ(show(object.getProperties()), "is_present=1 nozzle_size=[NONE] ");
    // Only the getProperties from construction reached the service, so getProperty never asks the
    // service.
    EXPECT_EQ(service.calls(PATH), std::vector<std::string>{"getProperties()"})
        << "reads come from the cache";
}

TEST(DBusObjectWithPropertiesTest, SettingAsksTheServiceAndTheCacheFollowsItsAnnouncement)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addProperties(PATH, "{'target_temperature': dbus.Int32(0)}");
    DBusObjectWithProperties object(makeProxy());
    std::vector<std::string> changes;
    object.attachPropertyChanged("target_temperature",
                                 [&](Variant value) { changes.push_back(value.repr()); });
    PrivateBus::sync();

    // true means the service answered the call. The value does not change until the service's
    // signal arrives.
    EXPECT_TRUE(object.setProperty("target_temperature", Variant(60)));
    EXPECT_EQ(object.getProperty("target_temperature").repr(), "0") << "unchanged until the service says so";
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes, std::vector<std::string>{"60"});
    EXPECT_EQ(object.getProperty("target_temperature").repr(), "60");

    // A list cannot be sent: the call goes out without a value and the
    // service refuses it.
    testing::internal::CaptureStdout();
    // The list Variant is dropped when sent, so setProperty goes out with only the name, the
    // service refuses it, and the result is false.
    EXPECT_FALSE(object.setProperty("target_temperature", Variant(Variant::List{Variant(1)})));
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("Tried to send empty Variant (no value) through DBus.\nError on DBus call: '", 0),
              0u)
        << printed;
    // The refused call is recorded with the name alone, and the cache keeps 60.
    EXPECT_EQ(service.calls(PATH),
              (std::vector<std::string>{"getProperties()", "setProperty('target_temperature', <60>)",
                                        "setProperty('target_temperature')"}));
}

TEST(DBusObjectWithPropertiesTest, WithoutTheServiceTheCacheStartsEmptyAndFillsFromChanges)
{
    PrivateBus bus;
    testing::internal::CaptureStdout();
    // When the object is built without a service, the failed getProperties prints its error and
    // leaves the cache empty.
    DBusObjectWithProperties object(makeProxy());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error on DBus call: 'The name nl.orvane.printer was not provided by any .service files'\n");
    EXPECT_TRUE(object.getProperties().empty());

    // The service comes up later and announces a change.
    MockService service(SERVICE);
    // The signal is sent only once the subscription is active, and it fills the cache without any
    // fetch.
    PrivateBus::sync();
    service.emitSignal(PATH, "propertyChanged", "sv", "['is_present', dbus.Boolean(True, variant_level=1)]");
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !object.getProperties().empty(); }));
    EXPECT_EQ(show(object.getProperties()), "is_present=1 ");
}

// A service that starts after the program, or starts again, has its values
// fetched as if it had been there first, and whoever follows a property
// hears its value.
TEST(DBusObjectWithPropertiesTest, AServiceThatComesLaterOrAgainFillsTheCacheAndTellsTheListeners)
{
    PrivateBus bus;
    testing::internal::CaptureStdout();
    DBusObjectWithProperties object(makeProxy());
    // The connection error printed while the service was missing is read and thrown away.
    testing::internal::GetCapturedStdout();
    std::vector<std::string> heard;
    object.attachPropertyChanged("buildplate_type", [&](Variant value) { heard.push_back(value.repr()); });
    PrivateBus::sync();

    struct Start
    {
        char const* name;
        char const* values;
        std::string cache;
    } const starts[] = {
        {"after the program", "{'buildplate_type': 'glass', 'current_temperature': 21.5}",
         "buildplate_type=\"glass\" current_temperature=21.500000 "},
        {"again, with other values", "{'buildplate_type': 'pei'}", "buildplate_type=\"pei\" "},
    };
    std::unique_ptr<MockService> service;
    for (auto const& start : starts) {
        heard.clear();
        if (service) {
            service->kill();
        }
        // The service starts under a temporary name and only later claims the watched one, so the
        // object sees the name gain an owner while running.
        service = std::make_unique<MockService>("org.tavir.starting");
        service->addProperties(PATH, start.values);
        service->claim(SERVICE);
        // The listener is told the fetched value even though no propertyChanged signal was sent.
        ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !heard.empty(); })) << start.name;
        // After a restart the cache holds only the newly fetched values, so current_temperature
        // from the first start is gone.
        EXPECT_EQ(show(object.getProperties()), start.cache) << start.name;
        EXPECT_EQ(heard, std::vector<std::string>{object.getProperty("buildplate_type").repr()})
            << start.name;
    }
}

} // namespace
