/*
 * Checks the texts and numbers that the MetaDataHelper singleton builds from mocked bus services,
 * plus a pure progress calculation and the fallbacks when no service answers. SetUp gives the
 * printer, bed, head and two slot objects their properties, and installs methods whose Python
 * bodies read attributes on the doubles (metadata, amounts, mode). A test can rewrite those
 * attributes through services.run, so each case changes what the helper sees without rebuilding
 * the doubles. setMetaData also moves the test clock on, so the helper fetches procedure metadata
 * again instead of using its cached copy.
 */
#include "Menus/MetaDataHelper.h"

#include "DBus/DBusMaterial.h"
#include "DBus/DBusNetwork.h"
#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string slotPath(int slot)
{
    // The slot's object path is the prefix followed by the decimal slot number, so slot 1 gives
    // PATH_PREFIX + "1".
    return DBusPrinterHeadSlot::PATH_PREFIX + std::to_string(slot);
}

// A printer with a cartridge and PLA in slot 0 and an empty slot 1, warming
// up, on a network cable. The procedures' metadata and the spools' amounts
// are dictionaries on the doubles' objects, which a test may change.
class MetaDataHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fractional modifiers show that the percentage texts truncate rather than round:
        // 112.7 reads "112%", and the fan's 49.9 below reads "49%".
        services.addProperties(DBusPrinter::PATH,
                               "{'movement_speed_modifier': 112.7, 'extrusion_amount_modifier': 95.0}");
        services.addProperties(
            DBusPrinterBed::PATH,
            "{'current_temperature': dbus.Int32(58), 'target_temperature': dbus.Int32(60)}");
        services.addProperties(DBusPrinterHead::PATH, "{'cooling_fan_speed': 49.9}");
        // Slot 0 is present at 150 of 200 degrees, which gives the 0.75 warm-up share. Slot 1 has
        // a target of 0, which covers the case of a target below 1 degree.
        services.addProperties(slotPath(0),
                               "{'is_present': dbus.Int32(1), 'current_temperature': dbus.Int32(150),"
                               " 'target_temperature': dbus.Int32(200), 'material_guid': 'g-pla',"
                               " 'enable_flow_errors': dbus.Int32(1)}");
        services.addProperties(slotPath(1),
                               "{'is_present': dbus.Int32(0), 'current_temperature': dbus.Int32(24),"
                               " 'target_temperature': dbus.Int32(0), 'material_guid': '',"
                               " 'enable_flow_errors': dbus.Int32(0)}");
        // The dictionary starts empty, so getProcedureMetaData answers an empty dictionary for any
        // key until setMetaData adds one. Giving the signature 'sv' lets even an empty result
        // match the declared a{sv}.
        services.run(printer() + ".metadata = {}");
        services.addMethod(DBusPrinter::PATH, "getProcedureMetaData", "s", "a{sv}",
                           "ret = dbus.Dictionary(self.metadata.get(args[0], {}), signature='sv')");
        services.addMethodReturning(DBusPrinter::PATH, "getHotendCartridgeProperty", "us", "v", "'AA 0.4'");
        services.addMethodReturning(DBusMaterial::PATH, "getMaterialNameFields", "s", "sss",
                                    "('Orvane', 'PLA', 'Red')");
        // Amounts are keyed by slot number, and the first value of each pair decides the length
        // shown: 500.0 reads "0.50 m", while 0.0 or -1.0 leaves the length out or reads "No
        // material".
        services.addMethod(DBusNfc::PATH, "getMaterialAmount", "u", "dd", "ret = self.amounts[int(args[0])]");
        services.run(nfc() + ".amounts = {0: (500.0, 750.0), 1: (-1.0, -1.0)}");
        // The mode is read from an attribute so that ConnectionTypes can set it case by case
        // without registering the method again.
        services.addMethod(DBusNetwork::PATH, "getMode", "", "s", "ret = self.mode");
        services.run(network() + ".mode = 'CABLE'");
        // An empty address is what makes the helper report "Not connected".
        services.addMethodReturning(DBusNetwork::PATH, "getIPv4Address", "", "s", "''");
        services.addMethodReturning(DBusNetwork::PATH, "getNetworkName", "", "s", "'Workshop'");
    }

    // The doubles' objects, as Python expressions.
    static std::string printer() { return "objects[" + MockService::quote(DBusPrinter::PATH) + "]"; }
    // These build Python expressions that index the mock's object table by the quoted object path,
    // for use in services.run.
    static std::string nfc() { return "objects[" + MockService::quote(DBusNfc::PATH) + "]"; }
    static std::string network() { return "objects[" + MockService::quote(DBusNetwork::PATH) + "]"; }

    // Lets the metadata of procedure key be metadata (a Python dictionary)
    // and lets the helper's cached copy expire.
    void setMetaData(std::string const& key, std::string const& metadata)
    {
        services.run(printer() + ".metadata[" + MockService::quote(key) + "] = " + metadata);
        // 2000 ms is well past the 499 ms for which WarmUpProgress shows the cached metadata is
        // still used, so the next read fetches the new dictionary.
        time.advance(2000);
    }

    TestClock time;
    PrivateBus bus;
    MockService services{std::vector<std::string>{DBusPrinter::SERVICE, DBusMaterial::SERVICE,
                                                  DBusNfc::SERVICE, DBusNetwork::SERVICE}};
};

// Each case holds a lambda, so every text is produced inside the loop and a failure reports the
// case's name.
TEST_F(MetaDataHelperTest, StatusTexts)
{
    MetaDataHelper* helper = MetaDataHelper::getInstance();
    struct Case
    {
        char const* name;
        std::function<UnicodeString()> text;
        char const* expected;
    } const cases[] = {
        {"temperature", [&] { return helper->formatTemperature(210); }, "210\u00B0C"},
        {"cartridge in a slot", [&] { return helper->getNozzleData(0); }, "Type: AA 0.4"},
        {"empty slot", [&] { return helper->getNozzleData(1); }, "Empty slot"},
        {"nozzle temperatures", [&] { return helper->getNozzleTemperatureData(0); },
         "150\u00B0C / 200\u00B0C"},
        {"material with 500 mm left", [&] { return helper->getMaterialData(0); }, "PLA (Red) 0.50 m"},
        {"no material", [&] { return helper->getMaterialData(1); }, "No material"},
        {"fan speed truncated", [&] { return helper->getFanSpeedData(); }, "49%"},
        {"bed with its own target", [&] { return helper->getBedTemperatureData(); }, "58\u00B0C/60\u00B0C"},
        {"bed with a given target", [&] { return helper->getBedTemperatureData(90); }, "58\u00B0C/90\u00B0C"},
        {"print speed", [&] { return helper->getPrintSpeedData(); }, "112%"},
        {"material flow", [&] { return helper->getMaterialFlowData(); }, "95%"},
        {"flow sensor on", [&] { return helper->getFlowSensorEnabled(0); }, "Enabled"},
        {"flow sensor off", [&] { return helper->getFlowSensorEnabled(1); }, "Disabled"},
        {"known build plate", [&] { return helper->getBuildplateName("glass"); }, "Glass"},
        {"unknown build plate", [&] { return helper->getBuildplateName("steel"); }, "Steel"},
        {"no IPv4 address", [&] { return helper->getNetworkIpAddressData(); }, "Not connected"},
        {"network name", [&] { return helper->getNetworkNameData(); }, "Workshop"},
        {"connection type", [&] { return helper->getNetworkConnectionType(); }, "Cable"},
        {"no job", [&] { return helper->getJobName(); }, ""},
        {"no job source", [&] { return helper->getJobSource(); }, "Unknown"},
    };
    // Every call reads live from the doubles that SetUp prepared. There is no setMetaData here, so
    // the job name and source come from empty metadata.
    for (auto const& c : cases) {
        EXPECT_EQ(c.text().toUtf8(), c.expected) << c.name;
    }
    // These are the raw values behind the texts above: slot presence and whole degrees.
    EXPECT_TRUE(helper->isNozzlePresent(0));
    EXPECT_FALSE(helper->isNozzlePresent(1));
    EXPECT_EQ(helper->getNozzleTemperature(0), 150);
    EXPECT_EQ(helper->getBedTemperature(), 58);
}

TEST_F(MetaDataHelperTest, MaterialWithoutAKnownAmountLeavesTheLengthOut)
{
    // A remaining amount of 0 counts as unknown, so only the material name and colour are shown.
    services.run(nfc() + ".amounts[0] = (0.0, 750.0)");
    EXPECT_EQ(MetaDataHelper::getInstance()->getMaterialData(0).toUtf8(), "PLA (Red)");
}

TEST_F(MetaDataHelperTest, AMaterialTheCatalogueDoesNotKnowReadsUnknown)
{
    // Registering the method again replaces its body, so every name field comes back empty and the
    // whole text falls back to "Unknown".
    services.addMethodReturning(DBusMaterial::PATH, "getMaterialNameFields", "s", "sss", "('', '', '')");
    EXPECT_EQ(MetaDataHelper::getInstance()->getMaterialData(0).toUtf8(), "Unknown");
}

// USB and the calibration menu map to fixed texts. A web API origin joins the user and the
// application with " - ", and a user or application that is missing or not a string becomes
// "Anonymous" or "Unknown". An unrecognised origin reads "Unknown".
TEST_F(MetaDataHelperTest, JobNameAndSource)
{
    MetaDataHelper* helper = MetaDataHelper::getInstance();
    struct Case
    {
        char const* metadata;
        char const* name;
        char const* source;
    } const cases[] = {
        {"{'jobname': 'bracket', 'origin': 'USB'}", "bracket", "USB Drive."},
        {"{'origin': 'CALIBRATION_MENU'}", "", "System."},
        {"{'origin': 'WEB_API', 'origin_user': 'ana', 'origin_application': 'Cura'}", "", "ana - Cura"},
        {"{'origin': 'WEB_API', 'origin_application': 'Cura'}", "", "Anonymous - Cura"},
        {"{'origin': 'WEB_API', 'origin_user': dbus.Int32(5)}", "", "Anonymous - Unknown"},
        {"{'origin': 'SOMEWHERE'}", "", "Unknown"},
    };
    for (auto const& c : cases) {
        // Because setMetaData advances the clock, the cached print metadata from the previous case
        // is not reused.
        setMetaData(MetaDataHelper::PRINT_PROCEDURE, c.metadata);
        EXPECT_EQ(helper->getJobName().toUtf8(), c.name) << c.metadata;
        EXPECT_EQ(helper->getJobSource().toUtf8(), c.source) << c.metadata;
    }
}

// Without a heating procedure, the nozzle and bed progress are current over target temperature, so
// slot 0 gives 150/200 = 0.75.
TEST_F(MetaDataHelperTest, WarmUpProgress)
{
    MetaDataHelper* helper = MetaDataHelper::getInstance();
    // Without the heating procedure: the temperature's share of the target.
    EXPECT_FLOAT_EQ(helper->getNozzleTemperatureProgressData(0), 0.75f);
    // With a target of 0, the share is 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(helper->getNozzleTemperatureProgressData(1), 0.0f) << "a target below 1 degree";
    EXPECT_FLOAT_EQ(helper->getBedTemperatureProgressData(), 58.0f / 60.0f);

    // Once a heating procedure's metadata has 'progress', that value replaces the temperature
    // share, and an Int32 value of 1 is read as 1.0.
    setMetaData(MetaDataHelper::HOTEND_HEATING_PROCEDURE, "{'progress': 0.4}");
    setMetaData(MetaDataHelper::BED_HEATING_PROCEDURE, "{'progress': dbus.Int32(1)}");
    EXPECT_FLOAT_EQ(helper->getNozzleTemperatureProgressData(0), 0.4f);
    EXPECT_FLOAT_EQ(helper->getBedTemperatureProgressData(), 1.0f);

    // Metadata younger than half a second is not fetched again.
    services.clearCalls();
    // The value changes on the printer, but 499 ms stays inside the cache age, so the old 0.4 is
    // returned and no call reaches the printer object.
    services.run(printer() + ".metadata['SET_HOTEND_TEMPERATURE_WAIT'] = {'progress': 0.9}");
    time.advance(499);
    EXPECT_FLOAT_EQ(helper->getNozzleTemperatureProgressData(0), 0.4f);
    EXPECT_TRUE(services.calls(DBusPrinter::PATH).empty());
}

// Only three modes have a word of their own; AUTO, WIFI SETUP, OFFLINE, an unrecognised mode and
// an empty string all read "Unknown".
TEST_F(MetaDataHelperTest, ConnectionTypes)
{
    struct Case
    {
        char const* mode;
        char const* text;
    } const cases[] = {
        {"CABLE", "Cable"},        {"WIRELESS", "Wireless"}, {"HOTSPOT", "Hotspot"},   {"AUTO", "Unknown"},
        {"WIFI SETUP", "Unknown"}, {"OFFLINE", "Unknown"},   {"SOMETHING", "Unknown"}, {"", "Unknown"},
    };
    for (auto const& c : cases) {
        services.run(network() + ".mode = " + MockService::quote(c.mode));
        EXPECT_EQ(MetaDataHelper::getInstance()->getNetworkConnectionType().toUtf8(), c.text) << c.mode;
    }
}

// The value is mapped linearly from the input range onto the output range, with no clamping. For
// example, 25 in [0, 100] onto [10, 20] gives 10 + 0.25 * 10 = 12.5, and 150 gives 1.5. A reversed
// range also works: 5 in [10, 0] gives 0.5. An input span smaller than 1 in size, such as 0.5 or
// -0.9, returns outMin.
TEST(MetaDataHelperCalculationTest, CalculateProgress)
{
    struct Case
    {
        double value, inMin, inMax, outMin, outMax, result;
    } const cases[] = {
        {50, 0, 100, 0, 1, 0.5}, {150, 0, 100, 0, 1, 1.5}, {50, 0, 0.5, 0, 1, 0},
        {50, 0, -0.9, 3, 9, 3},  {5, 10, 0, 0, 1, 0.5},    {25, 0, 100, 10, 20, 12.5},
    };
    for (auto const& c : cases) {
        EXPECT_DOUBLE_EQ(MetaDataHelper::calculateProgress(c.value, c.inMin, c.inMax, c.outMin, c.outMax),
                         c.result)
            << c.value << " in [" << c.inMin << ", " << c.inMax << "]";
    }
}

// This test has no fixture, so no service answers. Standard output is captured during the calls
// and thrown away at the end, and every text must fall back to a neutral value.
TEST(MetaDataHelperWithoutServicesTest, NeutralTexts)
{
    MetaDataHelper* helper = MetaDataHelper::getInstance();
    testing::internal::CaptureStdout();
    EXPECT_EQ(helper->getNozzleData(0).toUtf8(), "Empty slot");
    EXPECT_EQ(helper->getMaterialData(0).toUtf8(), "No material");
    EXPECT_EQ(helper->getBedTemperatureData().toUtf8(), "0\u00B0C/0\u00B0C");
    EXPECT_EQ(helper->getJobSource().toUtf8(), "Unknown");
    EXPECT_EQ(helper->getNetworkNameData().toUtf8(), "Not connected");
    EXPECT_EQ(helper->getNetworkConnectionType().toUtf8(), "Unknown");
    EXPECT_EQ(helper->getNetworkIpAddressData().toUtf8(), "Not connected");
    EXPECT_EQ(helper->getNozzleTemperatureData(1).toUtf8(), "0\u00B0C / 0\u00B0C");
    EXPECT_EQ(helper->getFanSpeedData().toUtf8(), "0%");
    EXPECT_EQ(helper->getPrintSpeedData().toUtf8(), "0%");
    EXPECT_EQ(helper->getFlowSensorEnabled(0).toUtf8(), "Disabled");
    EXPECT_EQ(helper->getJobName().toUtf8(), "");
    // An unknown build plate name is shown with its first letter capitalised, the same way "steel"
    // became "Steel" above.
    EXPECT_EQ(helper->getBuildplateName("aluminum").toUtf8(), "Aluminum");
    EXPECT_FALSE(helper->isNozzlePresent(1));
    EXPECT_FLOAT_EQ(helper->getNozzleTemperatureProgressData(0), 0.0f);
    EXPECT_FLOAT_EQ(helper->getBedTemperatureProgressData(), 0.0f);
    testing::internal::GetCapturedStdout();
}

} // namespace
