/*
 * Tests that DBusFileSystem's singleton turns unit signals on its path and interface into the USB
 * storage callbacks attached to it. After each signal a marker signal is sent on a separate test
 * path. Delivery is then pumped until the marker's handler runs, which shows the signal before it
 * has been handled. Each case compares the callbacks that ran, in order, with what was printed to
 * stderr.
 */
#include "DBus/DBusFileSystem.h"

#include "DBus/Proxy.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(DBusFileSystemTest, MountUnitsRunTheCallbacksOfTheirSignal)
{
    PrivateBus bus;
    // Any sender will do: the subscription names none.
    MockService manager("org.tavir.manager");
    // Collects the names of the callbacks that fired, in the order they ran.
    std::vector<std::string> log;
    DBusFileSystem* fileSystem = DBusFileSystem::getInstance();
    // Two callbacks on the same signal must both run, in the order they were attached.
    fileSystem->attachOnUsbNewStorage([&] { log.push_back("new 1"); });
    fileSystem->attachOnUsbNewStorage([&] { log.push_back("new 2"); });
    fileSystem->attachOnUsbRemoved([&] { log.push_back("removed"); });
    // A marker after each case shows that the signal before it was handled.
    DBus::Proxy marker("", "/test/marker", "org.tavir.Test");
    marker.attachSignal("Marker", [&](DBus::Message*) { log.push_back("marker"); });
    // Waits until the subscriptions are active, so that the first emitted signal is not missed.
    PrivateBus::sync();

    struct Case
    {
        char const* member;
        char const* signature;
        char const* arguments;
        std::vector<std::string> callbacks;
        std::string printed;
    };
    // The cases show that the first argument must be text naming a mount unit. Service, automount
    // and target units are ignored, and so are signals with no text argument. The object path is
    // not needed.
    Case const cases[] = {
        {"UnitNew",
         "so",
         "['media-usb0.mount', dbus.ObjectPath('/org/freedesktop/systemd1/unit/m')]",
         {"new 1", "new 2"},
         "attachOnUsbNewStorage: mounted media-usb0.mount\n"},
        {"UnitRemoved",
         "so",
         "['media-usb0.mount', dbus.ObjectPath('/org/freedesktop/systemd1/unit/m')]",
         {"removed"},
         "attachOnUsbRemoved: unmounted media-usb0.mount\n"},
        {"UnitNew",
         "so",
         "['boot.mount', dbus.ObjectPath('/a')]",
         {"new 1", "new 2"},
         "attachOnUsbNewStorage: mounted boot.mount\n"},
        {"UnitNew", "so", "['display.service', dbus.ObjectPath('/a')]", {}, ""},
        {"UnitNew", "so", "['media-usb0.automount', dbus.ObjectPath('/a')]", {}, ""},
        {"UnitNew", "so", "['mount.target', dbus.ObjectPath('/a')]", {}, ""},
        {"UnitNew", "s", "['mount']", {"new 1", "new 2"}, "attachOnUsbNewStorage: mounted mount\n"},
        {"UnitRemoved", "", "[]", {}, ""},
        {"UnitRemoved", "i", "[5]", {}, ""},
    };
    // The same callbacks stay attached for every case, so the log is cleared at the start of each
    // one.
    for (auto const& c : cases) {
        log.clear();
        manager.emitSignal(DBusFileSystem::PATH, c.member, c.signature, c.arguments,
                           DBusFileSystem::INTERFACE);
        manager.emitSignal("/test/marker", "Marker", "", "[]", "org.tavir.Test");
        testing::internal::CaptureStderr();
        // The signals are delivered in order, so once the marker has been logged every callback
        // for the signal before it has already run.
        bool const delivered =
            PrivateBus::deliverUntil([&] { return !log.empty() && log.back() == "marker"; });
        std::string const printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(delivered) << c.arguments;
        // Drops the marker entry, so that only the file system's own callbacks are compared.
        log.pop_back();
        EXPECT_EQ(log, c.callbacks) << c.arguments;
        EXPECT_EQ(printed, c.printed) << c.arguments;
    }
}

} // namespace
