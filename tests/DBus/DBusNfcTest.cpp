/*
 * Tests DBusNfc's singleton against a mock NFC service. Its four calls run from one table, with
 * the service to check the wire calls and answers and without it to check the neutral values. The
 * amount reply is then given other shapes to show what is read from each.
 */
#include "DBus/DBusNfc.h"

#include "Support/CallTable.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* PATH = DBusNfc::PATH;

DBusNfc* nfc()
{
    return DBusNfc::getInstance();
}

std::vector<CallCase> nfcCalls()
{
    return {
        {"linked tag",
         [] { return show(nfc()->getLinkedTagUID(1)); },
         {"getLinkedTagUID(uint32 1)"},
         "'04:A2:19'",
         "''"},
        {"material amount",
         [] { return show(nfc()->getMaterialAmount(0)); },
         {"getMaterialAmount(uint32 0)"},
         "(350.5, 750)",
         "(-1, -1)"},
        {"hardware",
         [] { return show(nfc()->isHardwareDetected()); },
         {"isHardwareDetected()"},
         "true",
         "false"},
        {"visible tags",
         [] { return show(nfc()->getAllVisibleTags()); },
         {"getAllVisibleTags()"},
         "{04:A2:19: 'g1'}",
         "{}"},
    };
}

TEST(DBusNfcTest, CallsGoOverTheWireAndTheirAnswersAreRead)
{
    PrivateBus bus;
    MockService service(DBusNfc::SERVICE);
    service.addMethodReturning(PATH, "getLinkedTagUID", "u", "s", "'04:A2:19'");
    service.addMethodReturning(PATH, "getMaterialAmount", "u", "dd", "(350.5, 750.0)");
    service.addMethodReturning(PATH, "isHardwareDetected", "", "b", "True");
    service.addMethodReturning(PATH, "getAllVisibleTags", "", "a{ss}", "{'04:A2:19': 'g1'}");
    expectCallsAndAnswers(service, PATH, nfcCalls());
}

TEST(DBusNfcTest, WithoutTheServiceEveryCallGivesItsNeutralValue)
{
    PrivateBus bus;
    expectNeutralAnswers(nfcCalls());
}

TEST(DBusNfcTest, AnAmountOfTheWrongShapeGivesMinusOneForWhatIsMissing)
{
    PrivateBus bus;
    MockService service(DBusNfc::SERVICE);
    // The cases show that the amount is read from the start of the reply: a missing second double
    // gives -1, a leading int gives -1 for both values even though a double follows, and a third
    // value is ignored.
    for (auto const& [signature, reply, expected] :
         std::vector<std::tuple<char const*, char const*, char const*>>{
             {"d", "350.5", "(350.5, -1)"},
             {"id", "(dbus.Int32(1), 2.0)", "(-1, -1)"},
             {"ddd", "(1.0, 2.0, 3.0)", "(1, 2)"},
         }) {
        service.addMethodReturning(PATH, "getMaterialAmount", "u", signature, reply);
        EXPECT_EQ(show(nfc()->getMaterialAmount(0)), expected) << reply;
    }
}

} // namespace
