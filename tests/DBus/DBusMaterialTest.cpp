/*
 * Tests DBusMaterial's singleton against a mock material service. Its calls are listed once in
 * catalogueCalls and run twice: with the service, to check the wire calls and the parsed answers,
 * and without it, to check the neutral answers. Other tests change a method's reply shape for each
 * case and check how records and filter keys are read. The results are turned into text by the
 * show overloads so that they can be compared as strings.
 */
#include "DBus/DBusMaterial.h"

#include "Support/CallTable.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* PATH = DBusMaterial::PATH;

DBusMaterial* catalogue()
{
    return DBusMaterial::getInstance();
}

// Prints each profile as [guid|brand|material|color], so an empty field shows as nothing between
// the bars.
std::string show(std::vector<MaterialProfile> const& materials)
{
    std::string result;
    for (auto const& m : materials) {
        result += "[" + m.guid + "|" + m.brand + "|" + m.material + "|" + m.color + "]";
    }
    return result;
}

std::string show(MaterialProfile const& m)
{
    return show(std::vector<MaterialProfile>{m});
}

// The map is sorted by key, and each value list is printed by the shared show for string vectors,
// followed by a space.
std::string show(std::map<std::string, std::vector<std::string>> const& keys)
{
    std::string result;
    for (auto const& [key, values] : keys) {
        result += key + "=" + ::show(values) + " ";
    }
    return result;
}

// Each entry gives a name, the action, the wire calls expected, the answer with the service
// running and the answer without it.
std::vector<CallCase> catalogueCalls()
{
    return {
        {"materials under a filter",
         [] {
             // The filter map goes over the wire as a{sv}, with each value wrapped in a variant.
             return show(catalogue()->getMaterials({{"brand", "Orvane"}}));
         },
         {"getMaterials({'brand': <'Orvane'>})"},
         "[g1|Orvane|PLA|Black][g2|Orvane|???|???]",
         ""},
        {"materials without a filter",
         [] { return show(catalogue()->getMaterials({})); },
         {"getMaterials(@a{sv} {})"},
         "[g1|Orvane|PLA|Black][g2|Orvane|???|???]",
         ""},
        {"materials for manual selection",
         [] { return show(catalogue()->getMaterialsForManualSelection()); },
         {"getMaterialsForManualSelection()"},
         "[???|Generic|PETG|???]",
         ""},
        {"filter keys",
         [] {
             return show(catalogue()->getMaterialFilterKeys({{"material", "PLA"}}));
         },
         {"getMaterialFilterKeys({'material': <'PLA'>})"},
         "brand=['Orvane'] color=['Black', 'White'] ",
         ""},
        {"a profile",
         [] { return show(catalogue()->getMaterialProfile("g1")); },
         {"getMaterialNameFields('g1')"},
         "[g1|Orvane|PLA|Black]",
         "[g1|||]"},
    };
}

TEST(DBusMaterialTest, CallsGoOverTheWireAndTheirAnswersAreRead)
{
    PrivateBus bus;
    MockService service(DBusMaterial::SERVICE);
    service.addMethodReturning(PATH, "getMaterials", "a{sv}", "aa{ss}",
                               "[{'guid': 'g1', 'brand': 'Orvane', 'material': 'PLA', 'color': 'Black'},"
                               " {'guid': 'g2', 'brand': 'Orvane'}]");
    service.addMethodReturning(PATH, "getMaterialsForManualSelection", "", "aa{ss}",
                               "[{'brand': 'Generic', 'material': 'PETG'}]");
    service.addMethodReturning(PATH, "getMaterialFilterKeys", "a{sv}", "a{sas}",
                               "{'brand': ['Orvane', '', 'Hidden'], 'color': ['Black', 'White']}");
    // The three returned texts fill brand, material and color, and the guid comes from the
    // argument.
    service.addMethodReturning(PATH, "getMaterialNameFields", "s", "sss", "('Orvane', 'PLA', 'Black')");
    expectCallsAndAnswers(service, PATH, catalogueCalls());
}

TEST(DBusMaterialTest, WithoutTheServiceEveryCallGivesItsNeutralValue)
{
    PrivateBus bus;
    expectNeutralAnswers(catalogueCalls());
}

struct RecordCase
{
    char const* name;
    char const* signature;
    char const* reply;
    std::string materials;
    std::string unknownKeys;
};

TEST(DBusMaterialTest, RecordsKeepQuestionMarksForWhatIsMissingAndReportUnknownKeys)
{
    PrivateBus bus;
    MockService service(DBusMaterial::SERVICE);
    RecordCase const cases[] = {
        {"only guid and brand", "aa{ss}", "[{'guid': 'g', 'brand': 'B'}]", "[g|B|???|???]", ""},
        {"an unknown key", "aa{ss}", "[{'guid': 'g', 'density': '1.24'}]", "[g|???|???|???]",
         "Unknown key in getMaterials: density\n"},
        {"keys are case-sensitive", "aa{ss}", "[{'Color': 'Red'}]", "[???|???|???|???]",
         "Unknown key in getMaterials: Color\n"},
        {"an empty record", "aa{ss}", "[{}]", "[???|???|???|???]", ""},
        {"no records", "aa{ss}", "dbus.Array([], signature='a{ss}')", "", ""},
        {"values that are not texts", "aa{sv}", "[{'guid': dbus.Int32(5), 'brand': 'B'}]", "[||???|???]", ""},
        {"records that are not arrays", "as", "['g1', 'g2']", "", ""},
        {"one record instead of a list", "a{ss}", "{'guid': 'g'}", "", ""},
        {"a text", "s", "'g'", "", ""},
    };
    for (auto const& c : cases) {
        // Re-registering getMaterials replaces its reply, so each case sees only its own shape.
        service.addMethodReturning(PATH, "getMaterials", "a{sv}", c.signature, c.reply);
        testing::internal::CaptureStderr();
        std::string const materials = show(catalogue()->getMaterials({}));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.unknownKeys) << c.name;
        EXPECT_EQ(materials, c.materials) << c.name;
    }

    // The report of an unknown key names the method that was called, here the manual-selection
    // one.
    service.addMethodReturning(PATH, "getMaterialsForManualSelection", "", "aa{ss}", "[{'weight': '750'}]");
    testing::internal::CaptureStderr();
    catalogue()->getMaterialsForManualSelection();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unknown key in getMaterialsForManualSelection: weight\n");
}

TEST(DBusMaterialTest, FilterKeysOfTheWrongShapeGiveWhatCanBeRead)
{
    PrivateBus bus;
    MockService service(DBusMaterial::SERVICE);
    struct Case
    {
        char const* signature;
        char const* reply;
        std::string keys;
    };
    // A map whose values are not lists of text still gives its keys, each with an empty list, and
    // reading still stops at a leading empty text. A reply that is not a map gives no keys.
    Case const cases[] = {
        {"a{sas}", "{'brand': dbus.Array([], signature='s')}", "brand=[] "},
        {"a{sas}", "{'brand': ['', 'x']}", "brand=[] "},
        {"a{ss}", "{'brand': 'Orvane'}", "brand=[] "},
        {"a{sai}", "{'brand': [1, 2]}", "brand=[] "},
        {"as", "['brand']", ""},
        {"", "None", ""},
    };
    for (auto const& c : cases) {
        service.addMethodReturning(PATH, "getMaterialFilterKeys", "a{sv}", c.signature, c.reply);
        EXPECT_EQ(show(catalogue()->getMaterialFilterKeys({})), c.keys) << c.reply;
    }
}

} // namespace
