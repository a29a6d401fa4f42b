/*
 * Tests the printer's bus client against a mock service on a private bus. It covers plain method
 * calls and their answers, procedure signals and the active-procedure state they keep, start-up
 * and restart of the service, metadata kept by age, fault signals and the head-slot objects. Each
 * test builds a PrivateBus first and then a MockService that owns the printer service name, so the
 * singletons talk to the mock. Signals are emitted after PrivateBus::sync() and made to arrive
 * with deliverUntil, which waits for a visible effect; this is often a second marker signal sent
 * after the one under test.
 */
#include "DBus/DBusPrinter.h"

#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Support/CallTable.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* PATH = DBusPrinter::PATH;

DBusPrinter* printer()
{
    return DBusPrinter::getInstance();
}

// Each case holds a description, the client call to run, the call text the mock should record, the
// answer rendered when the mock replies and the answer rendered when no service exists. Both tests
// below share this table, one with the service and one without it.
std::vector<CallCase> printerCalls()
{
    return {
        {"a procedure without arguments",
         [] { return show(printer()->startProcedure("HOME_BED")); },
         {"startProcedure('HOME_BED', @a{sv} {})"},
         "true",
         "false"},
        {"a procedure with text arguments",
         [] {
             // The recorded call lists the arguments in key order, origin before url, although the
             // code passes url first.
             return show(
                 printer()->startProcedure("PRINT", {{"url", "/media/usb0/cube.gcode"}, {"origin", "USB"}}));
         },
         {"startProcedure('PRINT', {'origin': <'USB'>, 'url': <'/media/usb0/cube.gcode'>})"},
         "true",
         "false"},
        {"answering a procedure",
         [] { return show(printer()->messageProcedure("PRINT", "ABORT")); },
         {"messageProcedure('PRINT', 'ABORT')"},
         "true",
         "false"},
        {"metadata",
         [] { return show(printer()->getMetaData("PRINT", 0)); },
         {"getProcedureMetaData('PRINT')"},
         "{progress: 0.500000, time_left: 90}",
         "{}"},
        {"offset indexes",
         [] { return show(printer()->getXyOffsetIndexes()); },
         {"getXyOffsetIndexes()"},
         "{x: 3, y: -2}",
         "{}"},
        {"a cartridge property",
         [] { return show(printer()->getHotendCartridgeProperty(1, "identifier")); },
         {"getHotendCartridgeProperty(uint32 1, 'identifier')"},
         "\"AA 0.4\"",
         "[NONE]"},
        {"a cartridge serial",
         [] { return show(printer()->getHotendCartridgeSerial(0)); },
         {"getHotendCartridgeSerial(uint32 0)"},
         "'SN-42'",
         "''"},
        {"level data",
         [] { return show(printer()->hasBuildPlateLevelData()); },
         {"hasBuildPlateLevelData()"},
         "true",
         "false"},
        {"file types up to the first empty one",
         [] { return show(printer()->getSupportedFileTypes()); },
         {"getSupportedFileTypes()"},
         "['gcode', 'ufp']",
         "[]"},
        {"ignoring a firmware version",
         [] {
             // ignoreNewFirmwareVersion gives no result, so the lambda returns an empty string;
             // both expected answers are then empty and the recorded call is the only check.
             printer()->ignoreNewFirmwareVersion();
             return std::string();
         },
         {"ignoreNewFirmwareVersion()"},
         "",
         ""},
        {"clearing a fault",
         [] {
             printer()->clearError(3, 12);
             return std::string();
         },
         {"clearError(uint32 3, uint32 12)"},
         "",
         ""},
        {"clearing with a negative code",
         [] {
             // NO_FAULT goes out as uint32 255, and -1 goes out as 4294967295, which is -1
             // converted to a 32-bit unsigned number (2^32 - 1).
             printer()->clearError(DBusPrinter::NO_FAULT, -1);
             return std::string();
         },
         {"clearError(uint32 255, uint32 4294967295)"},
         "",
         ""},
        {"setting a property",
         [] { return show(printer()->setProperty("movement_speed_modifier", Variant(1.5))); },
         {"setProperty('movement_speed_modifier', <1.5>)"},
         "true",
         "false"},
    };
}

// Registers the properties and each method the call table uses, all on the printer path, with
// replies written in the dbus-python notation the mock reads. The file-type list puts an empty
// entry before 'never', and the table expects the client to stop at that empty entry, so 'never'
// is not returned.
void addPrinterMethods(MockService& service)
{
    service.addProperties(PATH, "{'state': 'idle', 'hotend_count': dbus.Int32(2)}");
    service.addMethodReturning(PATH, "startProcedure", "sa{sv}", "b", "True");
    service.addMethodReturning(PATH, "messageProcedure", "ss", "b", "True");
    service.addMethodReturning(PATH, "getProcedureMetaData", "s", "a{sv}",
                               "{'progress': 0.5, 'time_left': dbus.Int32(90)}");
    service.addMethodReturning(PATH, "getXyOffsetIndexes", "", "a{sv}",
                               "{'x': dbus.Int32(3), 'y': dbus.Int32(-2)}");
    service.addMethodReturning(PATH, "getHotendCartridgeProperty", "us", "v",
                               "dbus.String('AA 0.4', variant_level=1)");
    service.addMethodReturning(PATH, "getHotendCartridgeSerial", "u", "s", "'SN-42'");
    service.addMethodReturning(PATH, "hasBuildPlateLevelData", "", "b", "True");
    service.addMethodReturning(PATH, "getSupportedFileTypes", "", "as", "['gcode', 'ufp', '', 'never']");
    service.addMethod(PATH, "ignoreNewFirmwareVersion", "", "");
    service.addMethod(PATH, "clearError", "uu", "");
}

TEST(DBusPrinterTest, CallsGoOverTheWireAndTheirAnswersAreRead)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    addPrinterMethods(service);
    // repr() quotes a string value, so the text idle comes back as "idle".
    EXPECT_EQ(printer()->getProperty("state").repr(), "\"idle\"");
    expectCallsAndAnswers(service, PATH, printerCalls());
}

TEST(DBusPrinterTest, WithoutTheServiceEveryCallGivesItsNeutralValue)
{
    PrivateBus bus;
    // Creating the client without a service may write to stdout; the output is captured and
    // dropped so the test output stays quiet.
    testing::internal::CaptureStdout();
    printer();
    testing::internal::GetCapturedStdout();
    // With no service the property set is empty, and each table case must give its neutral answer.
    EXPECT_TRUE(printer()->getProperties().empty());
    expectNeutralAnswers(printerCalls());
}

// Records what the callbacks of the printer's procedures receive.
struct ProcedureLog
{
    // One line per callback invocation in call order, each starting with the procedure key.
    std::vector<std::string> lines;

    // Attaches two start callbacks, one next-step callback and one finished callback for the key.
    // The two start callbacks show that several callbacks on one key all run, in the order they
    // were attached.
    void follow(std::string const& key)
    {
        DBusPrinter* p = printer();
        p->attachStartProcedure(key, [this, key](std::string const& step) { add(key + " start " + step); });
        p->attachStartProcedure(key,
                                [this, key](std::string const& step) { add(key + " start again " + step); });
        p->attachNextStepProcedure(key, [this, key](std::string const& step) { add(key + " next " + step); });
        p->attachFinishedProcedure(key, [this, key] { add(key + " finished"); });
    }
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// One signal sent on the printer path with its member, signature and arguments, plus the PRINT
// lines it should produce and the PRINT state it should leave.
struct ProcedureCase
{
    char const* name;
    char const* member;
    char const* signature;
    char const* arguments;
    // Expected lines for PRINT only; the MARKER line is removed before the comparison.
    std::vector<std::string> callbacks;
    // After the signal: is "PRINT" active, and its current step.
    bool printActive;
    char const* printStep;
};

TEST(DBusPrinterTest, ProcedureSignalsKeepTheActiveListAndReachOnlyTheirKeysCallbacks)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    service.addProperties(PATH, "{}");
    ProcedureLog log;
    log.follow("PRINT");
    log.follow("MARKER");
    // The signals are emitted only after the callbacks are attached and the bus is synced.
    PrivateBus::sync();

    // The cases run in order and their state carries over. A second start replaces the step, and a
    // HOME_BED start leaves PRINT alone. A finished PRINT reads inactive with an empty step. A
    // next step for an inactive key makes it active again. Wrongly typed arguments change nothing,
    // and arguments past the expected ones are ignored.
    ProcedureCase const cases[] = {
        {"start",
         "onProcedureStart",
         "ss",
         "['PRINT', 'START']",
         {"PRINT start START", "PRINT start again START"},
         true,
         "START"},
        {"next step",
         "onProcedureNextStep",
         "ss",
         "['PRINT', 'HEATING']",
         {"PRINT next HEATING"},
         true,
         "HEATING"},
        {"a second start discards the steps",
         "onProcedureStart",
         "ss",
         "['PRINT', 'AGAIN']",
         {"PRINT start AGAIN", "PRINT start again AGAIN"},
         true,
         "AGAIN"},
        {"another key without callbacks",
         "onProcedureStart",
         "ss",
         "['HOME_BED', 'MOVING']",
         {},
         true,
         "AGAIN"},
        {"a step without its text", "onProcedureNextStep", "s", "['PRINT']", {"PRINT next "}, true, ""},
        {"finished", "onProcedureFinished", "s", "['PRINT']", {"PRINT finished"}, false, ""},
        {"finished again still calls",
         "onProcedureFinished",
         "s",
         "['PRINT']",
         {"PRINT finished"},
         false,
         ""},
        {"a next step for a missed start",
         "onProcedureNextStep",
         "ss",
         "['PRINT', 'LATE']",
         {"PRINT next LATE"},
         true,
         "LATE"},
        {"wrong types", "onProcedureStart", "ii", "[1, 2]", {}, true, "LATE"},
        {"extra arguments are ignored",
         "onProcedureNextStep",
         "ssis",
         "['PRINT', 'EXTRA', 5, 'x']",
         {"PRINT next EXTRA"},
         true,
         "EXTRA"},
    };
    for (auto const& c : cases) {
        log.lines.clear();
        service.emitSignal(PATH, c.member, c.signature, c.arguments);
        // MARKER finished acts as a fence: signals from one sender arrive in order, so once its
        // line shows up the signal under test has been handled, even when that signal produces no
        // line at all.
        service.emitSignal(PATH, "onProcedureFinished", "s", "['MARKER']");
        ASSERT_TRUE(PrivateBus::deliverUntil([&] {
            return !log.lines.empty() && log.lines.back() == "MARKER finished";
        })) << c.name;
        // Drops the marker's own line so that only PRINT's lines are compared.
        log.lines.pop_back();
        EXPECT_EQ(log.lines, c.callbacks) << c.name;
        EXPECT_EQ(printer()->isProcedureActive("PRINT"), c.printActive) << c.name;
        EXPECT_EQ(printer()->getCurrentStep("PRINT"), c.printStep) << c.name;
    }
    // HOME_BED got no callbacks, yet its start was still recorded as active with step MOVING.
    EXPECT_TRUE(printer()->isProcedureActive("HOME_BED"));
    EXPECT_EQ(printer()->getCurrentStep("HOME_BED"), "MOVING");
    // A key that was never seen reads an empty step.
    EXPECT_EQ(printer()->getCurrentStep("UNKNOWN"), "");
}

TEST(DBusPrinterTest, ProceduresRunningAtStartUpComeUpAsIfTheyHadJustStarted)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    service.addProperties(PATH, "{}");
    // The start-up list reports PRINT at PRINTING and HOME_BED at MOVING.
    service.addMethodReturning(PATH, "getActiveProcedures", "", "a(ss)",
                               "[('PRINT', 'PRINTING'), ('HOME_BED', 'MOVING')]");
    ProcedureLog log;
    log.follow("PRINT");
    log.follow("HOME_BED");
    PrivateBus::sync();
    // HOME_BED is started by a signal first, so it is already active with step START when the
    // start-up list is read.
    service.emitSignal(PATH, "onProcedureStart", "ss", "['HOME_BED', 'START']");
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !log.lines.empty(); }));
    log.lines.clear();

    // The log is checked right after this call with no delivery loop, so the call handles the list
    // before it returns. For PRINT it runs both start callbacks and then the next-step callback,
    // all with the step PRINTING. HOME_BED is already active, so it gets no callbacks and keeps
    // START.
    printer()->updateInitialActiveProcedures();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"PRINT start PRINTING", "PRINT start again PRINTING",
                                                   "PRINT next PRINTING"}));
    EXPECT_EQ(printer()->getCurrentStep("PRINT"), "PRINTING");
    EXPECT_EQ(printer()->getCurrentStep("HOME_BED"), "START") << "a procedure already reported is skipped";
}

// A printer service that ends takes its procedures with it: no screen may
// stay on a step that nobody follows. One that comes (back) brings its
// properties, its running procedures and its current fault, as at start-up,
// and then tells the screens that read its values when they were built.
TEST(DBusPrinterTest, AServiceThatEndsFinishesItsProceduresAndOneThatComesBringsItsOwn)
{
    PrivateBus bus;
    auto service = std::make_unique<MockService>(DBusPrinter::SERVICE);
    service->addProperties(PATH, "{'hotend_count': dbus.Int32(1)}");
    // This first fault is reported at once when attachError is called; it is cleared at the
    // faults.clear() call before the kill.
    service->addMethodReturning(PATH, "getError", "", "iisa{sv}", "(255, 0, '', {})");
    service->addMethodReturning(PATH, "getProcedureMetaData", "s", "a{sv}", "{'progress': 0.25}");
    ProcedureLog log;
    log.follow("PRINT");
    log.follow("CHANGE_MATERIAL_WIZARD");
    std::vector<std::string> faults;
    printer()->attachError([&](DBusPrinter::ErrorLevel level, int code, std::string const& text,
                               std::map<std::string, Variant> const&) {
        faults.push_back(std::to_string(int(level)) + " " + std::to_string(code) + " " + text);
    });
    std::vector<int> hotendCountsSeen;
    // hotend_count is read inside the callback, so the values seen show which property set was in
    // place when the callback ran.
    printer()->attachServiceStarted(
        [&] { hotendCountsSeen.push_back(printer()->getProperty("hotend_count").getInt()); });
    // A fetch with a 60000 ms age limit stores 0.25; the same limit is used after the restart,
    // where the new service's 0.75 must be returned.
    EXPECT_EQ(show(printer()->getMetaData("PRINT", 60000)), "{progress: 0.250000}");
    PrivateBus::sync();
    service->emitSignal(PATH, "onProcedureStart", "ss", "['PRINT', 'PRINTING']");
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return printer()->isProcedureActive("PRINT"); }));

    log.lines.clear();
    faults.clear();
    // Ending the service must run PRINT's finished callback once, with no fault and no
    // service-started callback.
    service->kill();
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !printer()->isProcedureActive("PRINT"); }));
    EXPECT_EQ(log.lines, std::vector<std::string>{"PRINT finished"});
    EXPECT_TRUE(faults.empty());
    EXPECT_TRUE(hotendCountsSeen.empty());

    log.lines.clear();
    // The new mock starts under another name and claims the printer service name only after all of
    // its replies are registered.
    MockService again("org.tavir.starting");
    again.addProperties(PATH, "{'hotend_count': dbus.Int32(2)}");
    again.addMethodReturning(PATH, "getError", "", "iisa{sv}",
                             "(dbus.Int32(3), dbus.Int32(12), 'Max temp', {})");
    again.addMethodReturning(PATH, "getActiveProcedures", "", "a(ss)",
                             "[('CHANGE_MATERIAL_WIZARD', 'UNLOAD')]");
    again.addMethodReturning(PATH, "getProcedureMetaData", "s", "a{sv}", "{'progress': 0.75}");
    again.claim(DBusPrinter::SERVICE);
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return !hotendCountsSeen.empty(); }));
    // The callback saw 2, the new service's count, so the properties were fetched again before the
    // callback ran.
    EXPECT_EQ(hotendCountsSeen, std::vector<int>{2}) << "the properties come first";
    EXPECT_EQ(log.lines, (std::vector<std::string>{"CHANGE_MATERIAL_WIZARD start UNLOAD",
                                                   "CHANGE_MATERIAL_WIZARD start again UNLOAD",
                                                   "CHANGE_MATERIAL_WIZARD next UNLOAD"}));
    // The new service's current fault, level 3 and code 12, is delivered as part of its arrival.
    EXPECT_EQ(faults, std::vector<std::string>{"3 12 Max temp"});
    EXPECT_EQ(show(printer()->getMetaData("PRINT", 60000)), "{progress: 0.750000}")
        << "metadata of the old service is not kept";
}

TEST(DBusPrinterTest, AStartUpAnswerOfTheWrongShapeStartsNothing)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    service.addProperties(PATH, "{}");
    ProcedureLog log;
    log.follow("PRINT");
    // Each reply is written as signature|value and split at the bar. The four replies are a list
    // of texts, a list of number pairs, a single text and an empty list of text pairs; none of
    // them may start PRINT.
    for (char const* reply : {"as|['PRINT', 'START']", "a(ii)|[(1, 2)]", "s|'PRINT'", "a(ss)|[]"}) {
        std::string const text(reply);
        std::string const signature = text.substr(0, text.find('|'));
        service.addMethodReturning(PATH, "getActiveProcedures", "", signature,
                                   text.substr(text.find('|') + 1));
        // Called directly, with the method re-registered for each shape.
        printer()->updateInitialActiveProcedures();
        EXPECT_TRUE(log.lines.empty()) << reply;
        EXPECT_FALSE(printer()->isProcedureActive("PRINT")) << reply;
    }
}

TEST(DBusPrinterTest, MetadataIsFetchedAgainOnlyWhenOlderThanAsked)
{
    // A clock the test moves by hand with advance(), so the age of cached metadata is exact.
    TestClock clock;
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    service.addProperties(PATH, "{}");
    // The method counts its own invocations and returns that count under fetch, so each value
    // shows which fetch made the copy being read.
    service.addMethod(PATH, "getProcedureMetaData", "s", "a{sv}",
                      "self.fetches = getattr(self, 'fetches', 0) + 1\n"
                      "ret = {'fetch': dbus.Int32(self.fetches)}");
    auto fetch = [](char const* key, std::uint64_t maxAge) {
        return printer()->getMetaData(key, maxAge).at("fetch").getInt();
    };
    // Trace: PRINT is fetched at 0 ms (1). At 499 ms an age of 499 is below 500, so PRINT keeps
    // its copy, while PRE_PRINT_SETUP has none and is fetched (2). At 500 ms the age equals the
    // limit, so PRINT is fetched (3). A limit of 1000 keeps that copy, and a limit of 0 forces
    // fetches 4 and 5.
    EXPECT_EQ(fetch("PRINT", 500), 1);
    clock.advance(499);
    EXPECT_EQ(fetch("PRINT", 500), 1) << "still young enough";
    EXPECT_EQ(fetch("PRE_PRINT_SETUP", 500), 2) << "every key has its own copy";
    clock.advance(1);
    EXPECT_EQ(fetch("PRINT", 500), 3) << "500 ms old is too old";
    EXPECT_EQ(fetch("PRINT", 1000), 3);
    EXPECT_EQ(fetch("PRINT", 0), 4) << "an age of 0 always fetches";
    // The reference into the cache reads 5 after the next fetch, so a fetch overwrites the map a
    // reader points to rather than leaving the old values there.
    DBusPrinter::MetaData const& kept = printer()->getMetaData("PRINT", 1000);
    EXPECT_EQ(fetch("PRINT", 0), 5);
    EXPECT_EQ(kept.at("fetch").getInt(), 5) << "a fetch replaces the copy that readers hold";
    // Six calls on the path, one more than the five fetches.
    EXPECT_EQ(service.calls(PATH).size(), 6u);
}

struct FaultCase
{
    char const* name;
    char const* signature;
    char const* arguments;
    std::string delivered;
    // The exact stdout expected while the signal is delivered; empty means nothing may be printed.
    std::string printed;
};

TEST(DBusPrinterTest, FaultsReachTheCallbackWithTheirLevelMapped)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    service.addProperties(PATH, "{}");
    service.addMethodReturning(PATH, "getError", "", "iisa{sv}",
                               "(dbus.Int32(4), dbus.Int32(11), 'present', {})");
    std::vector<std::string> faults;
    printer()->attachError([&](DBusPrinter::ErrorLevel level, int code, std::string const& text,
                               std::map<std::string, Variant> const& p) {
        faults.push_back(std::to_string(int(level)) + " " + std::to_string(code) + " " + text + " " +
                         show(p));
    });
    // attachError reports the current fault from getError right away, before any signal.
    EXPECT_EQ(faults, std::vector<std::string>{"4 11 present {}"}) << "the current fault comes at once";
    PrivateBus::sync();

    // Levels 3 and 7 pass through, while 9 and -1 both become 255. Byte and UInt16 values are read
    // as integers. Missing numbers give level 255 and code -1. When texts stand where numbers
    // belong, each failed read prints a message and the text is still 'a'. A parameter map of the
    // wrong type arrives empty.
    FaultCase const cases[] = {
        {"a fault with parameters", "iisa{sv}",
         "[dbus.Int32(3), dbus.Int32(12), 'Max temp', {'display_hotend_nr': '1'}]",
         "3 12 Max temp {display_hotend_nr: \"1\"}", ""},
        {"no fault", "uusa{sv}", "[dbus.UInt32(255), dbus.UInt32(0), '', {}]", "255 0  {}", ""},
        {"a level above 7", "iisa{sv}", "[dbus.Int32(9), dbus.Int32(1), 'x', {}]", "255 1 x {}", ""},
        {"a negative level", "iisa{sv}", "[dbus.Int32(-1), dbus.Int32(1), 'x', {}]", "255 1 x {}", ""},
        {"small integer types", "yqsa{sv}", "[dbus.Byte(7), dbus.UInt16(45), 'x', {}]", "7 45 x {}", ""},
        {"no arguments", "", "[]", "255 -1  {}", ""},
        {"texts where numbers belong", "ss", "['a', 'b']", "255 -1 a {}",
         "Failed to read integer. Unknown type: 0x73\nFailed to read integer. Unknown type: 0x73\n"},
        {"parameters of the wrong type", "iisa{ss}", "[dbus.Int32(5), dbus.Int32(2), 'x', {'k': 'v'}]",
         "5 2 x {}", ""},
    };
    for (auto const& c : cases) {
        faults.clear();
        service.emitSignal(PATH, "onError", c.signature, c.arguments);
        // Capture starts before delivery, because the fault is read, and any message printed,
        // while delivery runs.
        testing::internal::CaptureStdout();
        bool const delivered = PrivateBus::deliverUntil([&] { return !faults.empty(); });
        // The captured output is taken before the assertion, so the capture ends even if delivery
        // fails.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        ASSERT_TRUE(delivered) << c.name;
        EXPECT_EQ(faults, std::vector<std::string>{c.delivered}) << c.name;
    }
}

TEST(DBusPrinterTest, WithoutTheServiceTheCurrentFaultIsNoFault)
{
    PrivateBus bus;
    testing::internal::CaptureStdout();
    std::vector<std::string> faults;
    printer()->attachError([&](DBusPrinter::ErrorLevel level, int code, std::string const& text,
                               std::map<std::string, Variant> const& p) {
        faults.push_back(std::to_string(int(level)) + " " + std::to_string(code) + " '" + text + "' " +
                         show(p));
    });
    // The capture ends before the checks, so a failure message still reaches the console.
    std::string const printed = testing::internal::GetCapturedStdout();
    // The error's own text is not taken for the fault's text.
    EXPECT_EQ(faults, std::vector<std::string>{"255 -1 '' {}"});
    // The failed getError call must not print the integer-read messages that wrongly typed fault
    // numbers print.
    EXPECT_EQ(printed.find("Failed to read integer"), std::string::npos) << printed;
}

TEST(DBusPrinterTest, EachPrinterObjectHasItsOwnPathAndOneInstance)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    for (char const* path : {DBusPrinterBed::PATH, DBusPrinterHead::PATH, "/nl/orvane/printer/head/0/slot/0",
                             "/nl/orvane/printer/head/0/slot/1"}) {
        // Each object's path property holds its own path, so reading it back shows which path each
        // instance queries.
        service.addProperties(path, std::string("{'path': ") + MockService::quote(path) + "}");
    }
    EXPECT_EQ(DBusPrinterBed::getInstance()->getProperty("path").getString(), DBusPrinterBed::PATH);
    EXPECT_EQ(DBusPrinterHead::getInstance()->getProperty("path").getString(), DBusPrinterHead::PATH);
    EXPECT_EQ(DBusPrinterHeadSlot::getInstance(1)->getProperty("path").getString(),
              "/nl/orvane/printer/head/0/slot/1");
    EXPECT_EQ(DBusPrinterHeadSlot::getInstance(0)->getProperty("path").getString(),
              "/nl/orvane/printer/head/0/slot/0");
    // The same index gives the same instance, and different indexes give different ones.
    EXPECT_EQ(DBusPrinterHeadSlot::getInstance(1), DBusPrinterHeadSlot::getInstance(1));
    EXPECT_NE(DBusPrinterHeadSlot::getInstance(0), DBusPrinterHeadSlot::getInstance(1));
    EXPECT_EQ(DBusPrinterBed::getInstance(), DBusPrinterBed::getInstance());
    // Slot 1 asked for its properties once, even though getInstance(1) was called several times.
    EXPECT_EQ(service.calls("/nl/orvane/printer/head/0/slot/1"), std::vector<std::string>{"getProperties()"});

    // Slot objects follow their own changes only.
    PrivateBus::sync();
    // The change is sent on slot 1's path only; slot 0 must not pick it up.
    service.emitSignal("/nl/orvane/printer/head/0/slot/1", "propertyChanged", "sv",
                       "['is_present', dbus.Boolean(True, variant_level=1)]");
    ASSERT_TRUE(PrivateBus::deliverUntil(
        [] { return DBusPrinterHeadSlot::getInstance(1)->getProperties().count("is_present") != 0; }));
    EXPECT_EQ(DBusPrinterHeadSlot::getInstance(0)->getProperties().count("is_present"), 0u);
}

TEST(DBusPrinterHeadSlotTest, TheSlotCountIsTheHotendCountHeldToTheSlotsThatExist)
{
    PrivateBus bus;
    MockService service(DBusPrinter::SERVICE);
    service.addProperties(DBusPrinter::PATH, "{'state': 'idle'}");
    // Before any hotend_count arrives, the count is 0.
    EXPECT_EQ(DBusPrinterHeadSlot::getSlotCount(), 0) << "no count reported";
    PrivateBus::sync();
    struct Case
    {
        char const* reported;
        int slots;
    } const cases[] = {
        {"dbus.Int32(2, variant_level=1)", 2},    {"dbus.Int32(1, variant_level=1)", 1},
        {"dbus.Int32(3, variant_level=1)", 2},    {"dbus.Int32(2147483647, variant_level=1)", 2},
        {"dbus.Int32(0, variant_level=1)", 0},    {"dbus.Int32(-1, variant_level=1)", 0},
        {"dbus.Double(2.0, variant_level=1)", 2}, {"dbus.String('2', variant_level=1)", 0},
    };
    // The marker rises each round, so the wait below cannot be met by an earlier round's value.
    int marker = 0;
    for (auto const& c : cases) {
        service.emitSignal(DBusPrinter::PATH, "propertyChanged", "sv",
                           std::string("['hotend_count', ") + c.reported + "]");
        // A second change marks the moment the first has arrived.
        ++marker;
        service.emitSignal(DBusPrinter::PATH, "propertyChanged", "sv",
                           "['marker', dbus.Int32(" + std::to_string(marker) + ", variant_level=1)]");
        ASSERT_TRUE(PrivateBus::deliverUntil(
            [marker] { return DBusPrinter::getInstance()->getProperty("marker").getInt() == marker; }));
        EXPECT_EQ(DBusPrinterHeadSlot::getSlotCount(), c.slots) << c.reported;
        // A slot object exists for every counted slot.
        for (int slot = 0; slot < DBusPrinterHeadSlot::getSlotCount(); ++slot) {
            EXPECT_NE(DBusPrinterHeadSlot::getInstance(slot), nullptr);
        }
    }
}

TEST(DBusPrinterHeadSlotDeathTest, ASlotOtherThanZeroOrOneStopsTheProcess)
{
    // Any index other than 0 or 1 fails an assertion with this text and ends the process.
    EXPECT_DEATH(DBusPrinterHeadSlot::getInstance(2), "index >= 0 && index < 2");
    EXPECT_DEATH(DBusPrinterHeadSlot::getInstance(-1), "index >= 0 && index < 2");
}

} // namespace
