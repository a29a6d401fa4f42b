/*
 * Tests the small bus services in two ways through one shared table: against a mock service, where
 * each call must appear on the wire and its answer must be read back, and with no service at all,
 * where each call must give its neutral value. A third test emits signals from the mock and checks
 * that every attached callback runs, in the order attached, with the signal's texts, and that
 * wrongly typed arguments come through empty.
 */
#include "DBus/DBusBeep.h"
#include "DBus/DBusCluster.h"
#include "DBus/DBusDisplayMessage.h"
#include "DBus/DBusInterfaceHttpAuth.h"
#include "DBus/DBusLed.h"
#include "Support/CallTable.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// The five small services: beeper, frame lighting, cluster, display messages
// and web-API authorisation.
namespace {

// Gives a void call an empty-string answer so that setters fit the same table shape as getters.
std::string nothing(void (*action)())
{
    action();
    return std::string();
}

DBusLed* led()
{
    return DBusLed::getInstance();
}

DBusInterfaceHttpAuth* auth()
{
    return DBusInterfaceHttpAuth::getInstance();
}

// The calls to test on one service object, checked against that object's path.
struct ServiceCalls
{
    char const* service;
    char const* path;
    std::vector<CallCase> calls;
};

// Each case holds a name, the action, the calls expected on the wire, the answer with the service
// and the answer without it. Each setter comes before its getter because the mock getter returns
// the value its setter stored: "set hue" sends 120.0, so "hue" reads "120", and "-1" without a
// service.
std::vector<ServiceCalls> auxiliaryCalls()
{
    return {
        {DBusBeep::SERVICE,
         DBusBeep::PATH,
         {{"beep",
           [] { return nothing([] { DBusBeep::getInstance()->beep(440, 25); }); },
           {"beep(uint32 440, uint32 25)"},
           "",
           ""}}},
        {DBusLed::SERVICE,
         DBusLed::PATH,
         {
             {"set hue",
              [] { return nothing([] { led()->setMainLightingHue(120.0); }); },
              {"setMainLightingHue(120.0)"},
              "",
              ""},
             {"hue", [] { return show(led()->getMainLightingHue()); }, {"getMainLightingHue()"}, "120", "-1"},
             {"set saturation",
              [] { return nothing([] { led()->setMainLightingSaturation(50.0); }); },
              {"setMainLightingSaturation(50.0)"},
              "",
              ""},
             {"saturation",
              [] { return show(led()->getMainLightingSaturation()); },
              {"getMainLightingSaturation()"},
              "50",
              "-1"},
             {"set brightness",
              [] { return nothing([] { led()->setMainLightingBrightness(75.5); }); },
              {"setMainLightingBrightness(75.5)"},
              "",
              ""},
             {"brightness",
              [] { return show(led()->getMainLightingBrightness()); },
              {"getMainLightingBrightness()"},
              "75.5",
              "-1"},
             {"set user brightness",
              [] { return nothing([] { led()->setMainLightingUserBrightness(100.0); }); },
              {"setMainLightingUserBrightness(100.0)"},
              "",
              ""},
             {"user brightness",
              [] { return show(led()->getMainLightingUserBrightness()); },
              {"getMainLightingUserBrightness()"},
              "100",
              "-1"},
             {"set a flag",
              [] { return nothing([] { led()->setMainLightingModeFlag("on_when_printing", true); }); },
              {"setMainLightingModeFlag('on_when_printing', true)"},
              "",
              ""},
             {"a flag",
              [] { return show(led()->getMainLightingModeFlag("glow_when_print_is_finished")); },
              {"getMainLightingModeFlag('glow_when_print_is_finished')"},
              "true",
              "false"},
             {"blink",
              [] { return nothing([] { led()->blinkMainLighting(80.0, 3); }); },
              {"blinkMainLighting(80.0, uint32 3)"},
              "",
              ""},
         }},
        {DBusCluster::SERVICE,
         DBusCluster::PATH,
         {{"reset always sends USER",
           [] { return nothing([] { DBusCluster::getInstance()->resetSettings(); }); },
           {"resetSettings('USER')"},
           "",
           ""}}},
        {DBusDisplayMessage::SERVICE,
         DBusDisplayMessage::PATH,
         {{"dismiss",
           [] { return nothing([] { DBusDisplayMessage::getInstance()->dismissMessage(); }); },
           {"dismissMessage()"},
           "",
           ""}}},
        {DBusInterfaceHttpAuth::SERVICE,
         DBusInterfaceHttpAuth::PATH,
         {
             {"allow",
              [] { return nothing([] { auth()->allowAuthorizationRequest("req-1"); }); },
              {"allowAuthorizationRequest('req-1')"},
              "",
              ""},
             {"deny",
              [] { return nothing([] { auth()->denyAuthorizationRequest("req-2"); }); },
              {"denyAuthorizationRequest('req-2')"},
              "",
              ""},
             {"reset",
              [] { return nothing([] { auth()->resetSettings("HJCCXTA_TDGVBFCFB_ZMG:mimzqms"); }); },
              {"resetSettings('HJCCXTA_TDGVBFCFB_ZMG:mimzqms')"},
              "",
              ""},
         }},
    };
}

// Registers every method the table calls, with its argument and reply signature, before any case
// runs.
TEST(AuxiliaryServicesTest, CallsGoOverTheWireAndTheirAnswersAreRead)
{
    PrivateBus bus;
    MockService service({DBusBeep::SERVICE, DBusLed::SERVICE, DBusCluster::SERVICE,
                         DBusDisplayMessage::SERVICE, DBusInterfaceHttpAuth::SERVICE});
    service.addMethod(DBusBeep::PATH, "beep", "uu", "");
    for (char const* setter : {"setMainLightingHue", "setMainLightingSaturation", "setMainLightingBrightness",
                               "setMainLightingUserBrightness"}) {
        // "setMainLightingHue" loses "set" and becomes "getMainLightingHue", the key under which
        // the setter stores its argument.
        std::string const getter = "get" + std::string(setter).substr(3);
        // The body creates the values dictionary on the first call and keeps the latest argument
        // under the getter's name.
        service.addMethod(DBusLed::PATH, setter, "d", "",
                          "self.values = getattr(self, 'values', {})\n"
                          "self.values['" +
                              getter + "'] = args[0]");
        service.addMethodReturning(DBusLed::PATH, getter, "", "d", "self.values['" + getter + "']");
    }
    service.addMethod(DBusLed::PATH, "setMainLightingModeFlag", "sb", "");
    // The flag getter answers True whatever flag is named, which is why the table expects "true".
    service.addMethodReturning(DBusLed::PATH, "getMainLightingModeFlag", "s", "b", "True");
    service.addMethod(DBusLed::PATH, "blinkMainLighting", "du", "");
    service.addMethod(DBusCluster::PATH, "resetSettings", "s", "");
    service.addMethod(DBusDisplayMessage::PATH, "dismissMessage", "", "");
    for (char const* method : {"allowAuthorizationRequest", "denyAuthorizationRequest", "resetSettings"}) {
        service.addMethod(DBusInterfaceHttpAuth::PATH, method, "s", "");
    }
    // Each service's cases are checked against that service's path, in table order.
    for (auto const& calls : auxiliaryCalls()) {
        expectCallsAndAnswers(service, calls.path, calls.calls);
    }
}

// No mock service is started, so setters give an empty answer, number getters -1 and the flag
// getter false.
TEST(AuxiliaryServicesTest, WithoutTheServicesEveryCallGivesItsNeutralValue)
{
    PrivateBus bus;
    for (auto const& calls : auxiliaryCalls()) {
        expectNeutralAnswers(calls.calls);
    }
}

TEST(AuxiliaryServicesTest, SignalsReachEveryCallbackInOrderWithTheirTexts)
{
    PrivateBus bus;
    // Only the two services that emit signals are needed here.
    MockService service(
        std::vector<std::string>{DBusDisplayMessage::SERVICE, DBusInterfaceHttpAuth::SERVICE});
    std::vector<std::string> log;
    auto* messages = DBusDisplayMessage::getInstance();
    messages->attachOnDisplayMessageFromUser(
        [&](std::string text, std::string caption) { log.push_back("first " + text + "|" + caption); });
    messages->attachOnDisplayMessageFromUser(
        [&](std::string text, std::string caption) { log.push_back("second " + text + "|" + caption); });
    messages->attachOnClearMessageFromUser([&] { log.push_back("clear"); });
    auth()->attachOnNewAuthorizationRequest(
        [&](std::string application, std::string user, std::string request) {
            log.push_back("request " + application + "|" + user + "|" + request);
        });
    // Lets the callbacks' subscriptions reach the bus before the first signal goes out.
    PrivateBus::sync();

    struct Case
    {
        char const* path;
        char const* member;
        char const* signature;
        char const* arguments;
        std::vector<std::string> expected;
    };
    // With one string the caption comes through empty; with an integer in the user's place reading
    // stops there, so only the application text arrives and the rest stays empty.
    Case const cases[] = {
        {DBusDisplayMessage::PATH,
         "onDisplayMessageFromUser",
         "ss",
         "['Remove the print', 'Done']",
         {"first Remove the print|Done", "second Remove the print|Done"}},
        {DBusDisplayMessage::PATH,
         "onDisplayMessageFromUser",
         "s",
         "['Only text']",
         {"first Only text|", "second Only text|"}},
        {DBusDisplayMessage::PATH, "onClearMessageFromUser", "", "[]", {"clear"}},
        {DBusInterfaceHttpAuth::PATH,
         "onNewAuthorizationRequest",
         "sss",
         "['Slicer', 'ana', 'req-9']",
         {"request Slicer|ana|req-9"}},
        {DBusInterfaceHttpAuth::PATH,
         "onNewAuthorizationRequest",
         "sis",
         "['Slicer', 5, 'req-9']",
         {"request Slicer||"}},
    };
    for (auto const& c : cases) {
        // Cleared per case so that each case's log holds only its own signal's effects.
        log.clear();
        service.emitSignal(c.path, c.member, c.signature, c.arguments);
        // Waits until as many entries arrived as expected, then compares them; the arguments name
        // the failing case.
        ASSERT_TRUE(PrivateBus::deliverUntil([&] { return log.size() >= c.expected.size(); })) << c.arguments;
        EXPECT_EQ(log, c.expected) << c.arguments;
    }
}

} // namespace
