/*
 * Tests the system-service client the same way as the printer tests. A table of calls is checked
 * once against a mock that answers and once with no service. Other tests cover replies of the
 * wrong shape and signals reaching attached callbacks in order. One getUpdateState method serves
 * three client calls: the state, the download progress and both together.
 */
#include "DBus/DBusSystem.h"

#include "Support/CallTable.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* PATH = DBusSystem::PATH;

DBusSystem* systemService()
{
    return DBusSystem::getInstance();
}

// Runs an action that has no result and returns an empty string, so that void calls fit the table,
// where each case returns its rendered answer.
std::string nothing(void (*action)())
{
    action();
    return std::string();
}

std::vector<CallCase> systemCalls()
{
    // Each case holds the action, the call text the mock should record, the answer with the mock
    // and the answer without a service. factoryReset sends 'DESTROY' for true and 'SOFT_DESTROY'
    // for false. The three update-state cases each record one getUpdateState() call; progress is
    // its second value, 42.5, or -1 with no service. Target versions are expected in key order,
    // stable first, although the reply lists testing first.
    return {
        {"version", [] { return show(systemService()->getVersion()); }, {"getVersion()"}, "'5.2.11'", "''"},
        {"platform",
         [] { return show(systemService()->getPlatform()); },
         {"getPlatform()"},
         "'tavir-arm'",
         "''"},
        {"host name",
         [] { return show(systemService()->getHostName()); },
         {"getHostName()"},
         "'printer-7'",
         "''"},
        {"machine name",
         [] { return show(systemService()->getMachineName()); },
         {"getMachineName()"},
         "'Lab'",
         "''"},
        {"language", [] { return show(systemService()->getLanguage()); }, {"getLanguage()"}, "'de'", "''"},
        {"setting the language",
         [] { return nothing([] { systemService()->setLanguage("zh-cn"); }); },
         {"setLanguage('zh-cn')"},
         "",
         ""},
        {"bill of materials",
         [] { return show(systemService()->getMachineBOM()); },
         {"getMachineBOM()"},
         "(9051, 3)",
         "(0, 0)"},
        {"GUID",
         [] { return show(systemService()->getMachineGUID()); },
         {"getMachineGUID()"},
         "'b1e0'",
         "''"},
        {"developer mode",
         [] { return show(systemService()->isDeveloperModeActive()); },
         {"isDeveloperModeActive()"},
         "true",
         "false"},
        {"setting developer mode",
         [] { return nothing([] { systemService()->setDeveloperMode(false); }); },
         {"setDeveloperMode(false)"},
         "",
         ""},
        {"dumping logs",
         [] { return nothing([] { systemService()->dumpLogs("/media/usb0"); }); },
         {"dumpLogs('/media/usb0')"},
         "",
         ""},
        {"full factory reset",
         [] { return show(systemService()->factoryReset(true)); },
         {"factoryReset('DESTROY')"},
         "true",
         "false"},
        {"soft factory reset",
         [] { return show(systemService()->factoryReset(false)); },
         {"factoryReset('SOFT_DESTROY')"},
         "true",
         "false"},
        {"update state",
         [] { return show(systemService()->getUpdateState()); },
         {"getUpdateState()"},
         "'DOWNLOADING'",
         "''"},
        {"download progress",
         [] { return show(double(systemService()->getUpdateDownloadProgress())); },
         {"getUpdateState()"},
         "42.5",
         "-1"},
        {"update state and progress in one call",
         [] { return show(systemService()->getUpdateStateAndProgress()); },
         {"getUpdateState()"},
         "('DOWNLOADING', 42.5)",
         "('', -1)"},
        {"starting an update",
         [] { return nothing([] { systemService()->startUpdate("default"); }); },
         {"startUpdate('default')"},
         "",
         ""},
        {"starting a local update",
         [] { return nothing([] { systemService()->startLocalUpdate("/media/usb0/a.swu"); }); },
         {"startLocalUpdate('/media/usb0/a.swu')"},
         "",
         ""},
        {"target versions",
         [] { return show(systemService()->getUpdateTargetVersions()); },
         {"getUpdateTargetVersions()"},
         "{stable: '5.3.0', testing: '5.4.0'}",
         "{}"},
        {"checking for updates",
         [] { return nothing([] { systemService()->checkForFirmwareUpdates("testing"); }); },
         {"checkForFirmwareUpdates('testing')"},
         "",
         ""},
        {"update completed",
         [] { return show(systemService()->wasUpdateCompleted()); },
         {"wasUpdateCompleted()"},
         "true",
         "false"},
        {"acknowledging",
         [] { return nothing([] { systemService()->acknowledgeUpdateCompleted(); }); },
         {"acknowledgeUpdateCompleted()"},
         "",
         ""},
        {"reboot",
         [] { return nothing([] { systemService()->rebootMachine(); }); },
         {"rebootMachine()"},
         "",
         ""},
    };
}

TEST(DBusSystemTest, CallsGoOverTheWireAndTheirAnswersAreRead)
{
    PrivateBus bus;
    MockService service(DBusSystem::SERVICE);
    // Methods that take no arguments, with their replies. getUpdateState answers with two values,
    // a text and a double, and getMachineBOM with one structure of two int32 values.
    for (auto const& [method, signature, result] :
         std::vector<std::tuple<char const*, char const*, char const*>>{
             {"getVersion", "s", "'5.2.11'"},
             {"getPlatform", "s", "'tavir-arm'"},
             {"getHostName", "s", "'printer-7'"},
             {"getMachineName", "s", "'Lab'"},
             {"getLanguage", "s", "'de'"},
             {"getMachineBOM", "(ii)", "(dbus.Int32(9051), dbus.Int32(3))"},
             {"getMachineGUID", "s", "'b1e0'"},
             {"isDeveloperModeActive", "b", "True"},
             {"getUpdateState", "sd", "('DOWNLOADING', 42.5)"},
             {"getUpdateTargetVersions", "a{ss}", "{'testing': '5.4.0', 'stable': '5.3.0'}"},
             {"wasUpdateCompleted", "b", "True"},
         }) {
        service.addMethodReturning(PATH, method, "", signature, result);
    }
    // Methods that take arguments and return nothing; only the recorded call is checked for them.
    for (auto const& [method, signature] : std::vector<std::pair<char const*, char const*>>{
             {"setLanguage", "s"},
             {"setDeveloperMode", "b"},
             {"dumpLogs", "s"},
             {"factoryReset", "s"},
             {"startUpdate", "s"},
             {"startLocalUpdate", "s"},
             {"checkForFirmwareUpdates", "s"},
             {"acknowledgeUpdateCompleted", ""},
             {"rebootMachine", ""},
         }) {
        service.addMethod(PATH, method, signature, "");
    }
    expectCallsAndAnswers(service, PATH, systemCalls());
}

TEST(DBusSystemTest, WithoutTheServiceEveryCallGivesItsNeutralValue)
{
    PrivateBus bus;
    // No mock is created, so every call must give the neutral answer from the table.
    expectNeutralAnswers(systemCalls());
}

// Each reply is served both as the bill of materials and as the update state; bom and progress are
// the expected renderings.
struct ReplyCase
{
    char const* name;
    char const* signature;
    char const* reply;
    std::string bom;
    std::string progress;
};

TEST(DBusSystemTest, AnswersOfTheWrongShapeGiveNeutralValues)
{
    PrivateBus bus;
    MockService service(DBusSystem::SERVICE);
    // Inside a structure, each field that cannot be read gives -1: ('a', 'b') reads (-1, -1) and
    // (5,) reads (5, -1). A reply that is not a structure gives (0, 0). Progress needs a text
    // followed by a double, so an int32 progress, like every other shape here, gives -1.
    ReplyCase const cases[] = {
        {"only a text", "s", "'IDLE'", "(0, 0)", "-1"},
        {"nothing", "", "None", "(0, 0)", "-1"},
        {"a structure of texts", "(ss)", "('a', 'b')", "(-1, -1)", "-1"},
        {"a structure of one number", "(u)", "(dbus.UInt32(5),)", "(5, -1)", "-1"},
        {"numbers outside a structure", "ii", "(dbus.Int32(1), dbus.Int32(2))", "(0, 0)", "-1"},
        {"an integer progress", "si", "('DOWNLOADING', dbus.Int32(42))", "(0, 0)", "-1"},
    };
    for (auto const& c : cases) {
        service.addMethodReturning(PATH, "getMachineBOM", "", c.signature, c.reply);
        service.addMethodReturning(PATH, "getUpdateState", "", c.signature, c.reply);
        // Stdout is captured only to hide read messages; its content is not checked.
        testing::internal::CaptureStdout();
        EXPECT_EQ(show(systemService()->getMachineBOM()), c.bom) << c.name;
        EXPECT_EQ(show(double(systemService()->getUpdateDownloadProgress())), c.progress) << c.name;
        testing::internal::GetCapturedStdout();
    }
}

TEST(DBusSystemTest, SignalsReachTheirCallbacksInRegistrationOrder)
{
    PrivateBus bus;
    MockService service(DBusSystem::SERVICE);
    std::vector<std::string> log;
    auto add = [&](std::string line) { log.push_back(std::move(line)); };
    systemService()->attachOnUpdateStart([&] { add("update start"); });
    systemService()->attachOnReboot([&] { add("reboot 1"); });
    systemService()->attachOnReboot([&] { add("reboot 2"); });
    systemService()->attachOnFirmwareVersionUpdate(
        [&](std::string a, std::string b) { add("new " + a + " " + b); });
    systemService()->attachOnFirmwareVersionEqual([&](std::string a) { add("equal " + a); });
    systemService()->attachOnFirmwareVersionLoadFailed([&](std::string a) { add("failed " + a); });
    systemService()->attachLogFilesCopied([&](bool) { add("replaced"); });
    // The second attachLogFilesCopied replaces the first, since "replaced" never appears in the
    // log. onReboot, by contrast, keeps both of its callbacks.
    systemService()->attachLogFilesCopied(
        [&](bool ok) { add(std::string("copied ") + (ok ? "true" : "false")); });
    PrivateBus::sync();

    struct SignalCase
    {
        char const* member;
        char const* signature;
        char const* arguments;
        std::vector<std::string> expected;
    };
    // A missing second text arrives as an empty string, and so does a number where a text belongs.
    // A missing flag arrives as false.
    SignalCase const cases[] = {
        {"onUpdateProcedureStart", "", "[]", {"update start"}},
        {"onReboot", "", "[]", {"reboot 1", "reboot 2"}},
        {"onHasNewFirmware", "ss", "['5.2.11', '5.3.0']", {"new 5.2.11 5.3.0"}},
        {"onHasNewFirmware", "s", "['5.2.11']", {"new 5.2.11 "}},
        {"onHasEqualFirmware", "s", "['5.2.11']", {"equal 5.2.11"}},
        {"onHasEqualFirmware", "i", "[5]", {"equal "}},
        {"onFirmwareVersionLoadFailed", "s", "['no network']", {"failed no network"}},
        {"onLogFilesCopied", "b", "[True]", {"copied true"}},
        {"onLogFilesCopied", "", "[]", {"copied false"}},
    };
    for (auto const& c : cases) {
        log.clear();
        service.emitSignal(PATH, c.member, c.signature, c.arguments);
        // Waits until as many lines as expected have arrived, then compares them, which also
        // checks their order.
        ASSERT_TRUE(PrivateBus::deliverUntil([&] { return log.size() >= c.expected.size(); })) << c.member;
        EXPECT_EQ(log, c.expected) << c.member << " " << c.arguments;
    }
}

} // namespace
