/*
 * Tests how DBus::Call puts each C++ argument type on the wire, what it prints when a call fails,
 * and the single-send rule. Every test starts a PrivateBus and a MockService, makes calls through
 * a DBus::Proxy and compares what the service recorded and what went to stdout. A call is built
 * with createCall, filled with param, sent with call() and read back with readString, readInt or
 * readVariant. Tables of cases run in one loop, and the case name tags each failed expectation.
 */
#include "DBus/Call.h"

#include "DBus/Bus.h"
#include "DBus/Proxy.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "UnicodeString.h"
#include "Variant.h"

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr char const* SERVICE = "org.tavir.test";
constexpr char const* PATH = "/test";
constexpr char const* INTERFACE = "org.tavir.Test";

// One argument test. wire is the call as the mock records it after the path and interface. printed
// is the exact stdout expected while the arguments are added and sent, and it is empty when
// nothing may be printed.
struct ParamCase
{
    char const* name;
    char const* signature;
    std::function<void(DBus::Call&)> append;
    std::string wire;
    std::string printed;
};

TEST(CallTest, ArgumentsGoOverTheWireInTheirOwnTypes)
{
    using C = DBus::Call;
    using Map = std::map<std::string, std::string>;
    ParamCase const cases[] = {
        {"booleans", "bb",
         [](C& c) {
             // A C++ bool goes out as a DBus boolean, which the mock prints as true or false with
             // no type prefix.
             c.param(true);
             c.param(false);
         },
         "take(true, false)", ""},
        {"int is sent unsigned", "uu",
         [](C& c) {
             c.param(7);
             // Plain int arguments go out as uint32, so -1 wraps to 2^32 - 1 = 4294967295 instead
             // of failing.
             c.param(-1);
         },
         "take(uint32 7, uint32 4294967295)", ""},
        {"double", "d", [](C& c) { c.param(2.5); }, "take(2.5)", ""},
        {"literal text is text, not a boolean", "s", [](C& c) { c.param("DESTROY"); }, "take('DESTROY')", ""},
        {"byte string", "s", [](C& c) { c.param(std::string("Grüße")); }, "take('Grüße')", ""},
        {"unicode text", "s", [](C& c) { c.param(UnicodeString("Grüße")); }, "take('Grüße')", ""},
        {"bytes that are not UTF-8", "ss",
         [](C& c) {
             // The literal is split after the escape so the following b is not read as more hex
             // digits; the expected reply shows the invalid bytes arriving replaced, not dropping
             // the call.
             c.param(std::string("/usb/a\xff"
                                 "b.gcode"));
             c.param(std::string("\xed\xa0\x80\xc0\xaf"));
         },
         "take('/usb/a\xEF\xBF\xBD"
         "b.gcode', '\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD')",
         ""},
        {"empty text", "s", [](C& c) { c.param(""); }, "take('')", ""},
        {"text Variant", "v", [](C& c) { c.param(Variant("x")); }, "take(<'x'>)", ""},
        {"integer Variant is int32", "v", [](C& c) { c.param(Variant(-5)); }, "take(<-5>)", ""},
        {"double Variant", "v", [](C& c) { c.param(Variant(0.25)); }, "take(<0.25>)", ""},
        {"none Variant is left out", "s",
         [](C& c) {
             // The empty Variant is dropped with a warning, and the next argument becomes the
             // first one, so the signature is just s.
             c.param(Variant());
             c.param("after");
         },
         "take('after')", "Tried to send empty Variant (no value) through DBus.\n"},
        {"list Variant is left out", "", [](C& c) { c.param(Variant(Variant::List{Variant(1)})); }, "take()",
         "Tried to send empty Variant (no value) through DBus.\n"},
        {"dictionary Variant is left out", "",
         [](C& c) {
             // Lists and dictionaries inside a Variant get the same empty-Variant warning and add
             // nothing, which leaves a call with no arguments.
             c.param(Variant(Variant::Dict{{"a", Variant(1)}}));
         },
         "take()", "Tried to send empty Variant (no value) through DBus.\n"},
        {"text map in key order", "a{sv}",
         [](C& c) {
             // The map goes out as a{sv} with each text wrapped in a variant; the reply lists
             // origin before url because std::map keeps its keys sorted.
             c.param(Map{{"url", "/usb/a.gcode"}, {"origin", "USB"}});
         },
         "take({'origin': <'USB'>, 'url': <'/usb/a.gcode'>})", ""},
        {"empty text map", "a{sv}", [](C& c) { c.param(Map{}); }, "take(@a{sv} {})", ""},
        {"arguments in order", "sa{sv}ub",
         [](C& c) {
             // Mixed arguments keep the order in which param was called; the int 3 again becomes
             // uint32.
             c.param("PRINT");
             c.param(Map{{"reprint", "True"}});
             c.param(3);
             c.param(true);
         },
         "take('PRINT', {'reprint': <'True'>}, uint32 3, true)", ""},
    };

    PrivateBus bus;
    MockService service(SERVICE);
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);
    // Each case gets a newly registered take whose signature is exactly the one the case expects,
    // so any difference in types makes the service refuse the call.
    for (auto const& c : cases) {
        service.addMethod(PATH, "take", c.signature, "", "", INTERFACE);
        // Clears the log so the single-entry comparison below sees only this case's call.
        service.clearCalls();
        auto call = proxy.createCall("take");
        // Capture starts before the arguments are added, so a warning printed while appending or
        // while sending is caught.
        testing::internal::CaptureStdout();
        c.append(*call);
        bool const answered = call->call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_TRUE(answered) << c.name;
        // The service must have recorded exactly one call, identified by path, interface and the
        // method with its typed arguments.
        EXPECT_EQ(service.fullCalls(),
                  std::vector<std::string>{std::string(PATH) + " " + INTERFACE + " " + c.wire})
            << c.name;
    }
}

// One way for a call to fail. create builds the call, and printed is the start that the captured
// stdout must have.
struct FailureCase
{
    char const* name;
    std::function<std::shared_ptr<DBus::Call>()> create;
    std::string printed;
};

// A failed call returns false, prints an error line, and leaves every reader with its neutral
// value: an empty string, -1 or a none Variant.
TEST(CallTest, FailedCallsPrintTheReasonAndLeaveNothingToRead)
{
    PrivateBus bus;
    MockService service(SERVICE);
    // The Python raise makes the service answer with a DBus error that carries a message.
    service.addMethod(PATH, "refuse", "", "s",
                      "raise dbus.exceptions.DBusException('Not now', name='org.tavir.Busy')", INTERFACE);
    // Without a message, the printed reason falls back to the error name.
    service.addMethod(PATH, "refuseSilently", "", "s",
                      "raise dbus.exceptions.DBusException(name='org.tavir.Busy')", INTERFACE);
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);
    // No service owns this name, so the bus itself refuses the call.
    DBus::Proxy missing("org.tavir.nobody", PATH, INTERFACE);
    // An empty object path makes the address invalid before anything is sent.
    DBus::Proxy badPath(SERVICE, "", INTERFACE);

    // The unknown-method case checks only the opening of the line, because the rest of the text
    // comes from the bus.
    FailureCase const cases[] = {
        {"error reply", [&] { return proxy.createCall("refuse"); }, "Error on DBus call: 'Not now'\n"},
        {"error reply without a text", [&] { return proxy.createCall("refuseSilently"); },
         "Error on DBus call: 'org.tavir.Busy'\n"},
        {"unknown method", [&] { return proxy.createCall("doesNotExist"); }, "Error on DBus call: '"},
        {"missing service", [&] { return missing.createCall("getLanguage"); },
         "Error on DBus call: 'The name org.tavir.nobody was not provided by any .service files'\n"},
        {"malformed address", [&] { return badPath.createCall("getLanguage"); },
         "Error on DBus call: 'Invalid method address: org.tavir.test  org.tavir.Test.getLanguage'\n"},
        {"malformed method name", [&] { return proxy.createCall("get-language"); },
         "Error on DBus call: 'Invalid method address: org.tavir.test /test org.tavir.Test.get-language'\n"},
    };
    for (auto const& c : cases) {
        auto call = c.create();
        testing::internal::CaptureStdout();
        bool const answered = call->call();
        // The error's text is not an answer: every reader gives its neutral value.
        std::string const text = call->readString();
        int const number = call->readInt();
        Variant const value = call->readVariant();
        std::string const printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(answered) << c.name;
        // rfind with position 0 can only match at the start, so a result of 0 means printed begins
        // with the expected text.
        EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << c.name << ": " << printed;
        EXPECT_EQ(text, "") << c.name;
        EXPECT_EQ(number, -1) << c.name;
        EXPECT_TRUE(value.isNone()) << c.name;
    }
}

TEST(CallTest, AServiceThatDiesMidRunGivesNeutralAnswers)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addMethodReturning(PATH, "getLanguage", "", "s", "'nl'", INTERFACE);
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);

    auto before = proxy.createCall("getLanguage");
    ASSERT_TRUE(before->call());
    EXPECT_EQ(before->readString(), "nl");

    // After kill, the service's name is gone, so a new call fails in the same way as any other
    // failed call.
    service.kill();
    auto after = proxy.createCall("getLanguage");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(after->call());
    EXPECT_EQ(after->readString(), "");
    // Only the prefix is checked, since the exact reason for a vanished service comes from the
    // bus.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Error on DBus call: '", 0), 0u);
}

// A Call sends once. A second call() returns false and keeps the first answer, and params added
// after sending never reach the service.
TEST(CallTest, OnlyTheFirstCallSendsAndLaterArgumentsAreIgnored)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addMethodReturning(PATH, "echo", "s", "s", "args[0]", INTERFACE);
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);

    auto call = proxy.createCall("echo");
    call->param("once");
    ASSERT_TRUE(call->call());
    call->param("twice");
    EXPECT_FALSE(call->call());
    EXPECT_EQ(call->readString(), "once");
    // The service saw one echo with only the first argument.
    EXPECT_EQ(service.calls(PATH), std::vector<std::string>{"echo('once')"});
}

} // namespace
