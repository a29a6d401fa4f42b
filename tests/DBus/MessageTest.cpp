/*
 * Checks the typed readers of DBus::Message against replies from a mock service on a private bus.
 * Each table row becomes a method named reply<N> or value<N> on the mock, registered in one loop
 * and called by the same index in a second loop, so both loops must walk the same array in the
 * same order. A row's lambda or decoder reads the reply, and its result is compared to expected
 * text. Stdout is captured around the reading alone, so the diagnostics a reader prints can be
 * matched exactly. The last test keeps a container reader after its call is gone and goes on
 * reading from it.
 */
#include "DBus/Message.h"

#include "DBus/Call.h"
#include "DBus/Proxy.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// The mock registers its methods under this name, path and interface, and the proxy names the same
// three for its calls to reach them.
constexpr char const* SERVICE = "org.tavir.test";
constexpr char const* PATH = "/test";
constexpr char const* INTERFACE = "org.tavir.Test";

std::string show(int value)
{
    return std::to_string(value);
}

std::string show(double value)
{
    return std::to_string(value);
}

std::string show(bool value)
{
    return value ? "true" : "false";
}

// Prints a dictionary as key=value pairs, each followed by a blank, in the map's own iteration
// order, and an empty map gives an empty string. Variant values go through repr(), which quotes
// texts, while plain string values are appended raw. So an entry a with text x shows as a="x" from
// a{sv} but as a=x from a{ss}.
template <typename Map>
std::string show(Map const& map)
{
    std::string result;
    for (auto const& [key, value] : map) {
        if constexpr (std::is_same_v<typename Map::mapped_type, Variant>) {
            result += key + "=" + value.repr() + " ";
        } else {
            result += key + "=" + value + " ";
        }
    }
    return result;
}

// A reply of the given wire signature and Python value(s), read by one test case.
struct ReaderCase
{
    char const* name;
    char const* signature;
    // A Python expression for the mock's return value; a tuple spreads over several arguments when
    // the signature has more than one type, as ('x', 7) under "si".
    char const* reply;
    std::function<std::string(DBus::Message&)> read;
    std::string expected;
    // Everything the readers write to stdout while read runs; empty when they stay silent.
    std::string printed;
};

using M = DBus::Message;

TEST(MessageTest, ReadersTakeTheirTypesAndLeaveEverythingElseInPlace)
{
    // Integers of every width come back as int. UInt32 3000000000 is above the int range and wraps
    // to 3000000000 - 4294967296 = -1294967296, and Int16 -2 is sign-extended, while UInt16 65535
    // and Byte 255 keep their values.
    ReaderCase const cases[] = {
        {"int32", "i", "dbus.Int32(-5)", [](M& m) { return show(m.readInt()); }, "-5", ""},
        {"uint32 above int32 wraps", "u", "dbus.UInt32(3000000000)", [](M& m) { return show(m.readInt()); },
         "-1294967296", ""},
        {"int16 sign-extended", "n", "dbus.Int16(-2)", [](M& m) { return show(m.readInt()); }, "-2", ""},
        {"uint16", "q", "dbus.UInt16(65535)", [](M& m) { return show(m.readInt()); }, "65535", ""},
        {"byte", "y", "dbus.Byte(255)", [](M& m) { return show(m.readInt()); }, "255", ""},
        {"int from a double stays on it", "d", "2.5",
         [](M& m) {
             // readInt refuses a double: it prints the type code it found, returns -1 and does not
             // advance, so readDouble still gets 2.5.
             auto const first = show(m.readInt());
             return first + " " + show(m.readDouble());
         },
         "-1 2.500000", "Failed to read integer. Unknown type: 0x64\n"},
        {"int from a boolean", "b", "True",
         [](M& m) {
             // The same holds for a boolean: the error names its type code, and the boolean is
             // still there to read afterwards.
             auto const first = show(m.readInt());
             return first + " " + show(m.readBoolean());
         },
         "-1 true", "Failed to read integer. Unknown type: 0x62\n"},
        {"int from a string", "si", "('x', 7)",
         [](M& m) {
             // With two arguments, readInt stops at the first one, the string, so 7 is never
             // reached in this row.
             auto const first = show(m.readInt());
             return first + " " + m.readString();
         },
         "-1 x", "Failed to read integer. Unknown type: 0x73\n"},
        {"every reader past the end", "", "None",
         [](M& m) {
             // Each reader on its own line: the order of reads matters.
             std::string result = show(m.readInt());
             // Past the last argument every reader falls back without printing: -1, false, -1.0,
             // an empty string, a [NONE] variant and null containers.
             result += " " + show(m.readBoolean());
             result += " " + show(m.readDouble());
             result += " '" + m.readString() + "'";
             result += " " + m.readVariant().repr();
             result += " " + show(m.readArray() == nullptr);
             result += " " + show(m.readStruct() == nullptr);
             result += " " + show(m.readDict() == nullptr);
             // Empty dictionaries print as nothing, which is why the expected text ends at the
             // last "true" with no separator.
             result += show(m.readStringVariantDictionary());
             return result + show(m.readStringStringDictionary());
         },
         "-1 false -1.000000 '' [NONE] true true true", ""},
        {"boolean", "bb", "(True, False)",
         [](M& m) {
             // Each successful read moves on to the next argument, so the two calls see True and
             // then False.
             auto const first = show(m.readBoolean());
             return first + show(m.readBoolean());
         },
         "truefalse", ""},
        {"boolean from an int", "i", "dbus.Int32(1)",
         [](M& m) {
             // Unlike readInt, readBoolean on an int prints nothing; it returns false and leaves
             // the 1 for readInt.
             auto const first = show(m.readBoolean());
             return first + " " + show(m.readInt());
         },
         "false 1", ""},
        {"double from an int", "i", "dbus.Int32(3)",
         [](M& m) {
             // readDouble on an int is just as silent, returning -1.0 and leaving 3 in place.
             auto const first = show(m.readDouble());
             return first + " " + show(m.readInt());
         },
         "-1.000000 3", ""},
        {"string and object path", "so", "('text', dbus.ObjectPath('/nl/orvane/printer'))",
         [](M& m) {
             // An object path reads as a string, so both arguments come back as text.
             auto const first = m.readString();
             return first + " " + m.readString();
         },
         "text /nl/orvane/printer", ""},
        {"string from a signature", "g", "dbus.Signature('as')",
         [](M& m) {
             // readString does not accept a signature: it gives '' without moving. readVariant
             // then reads the signature, and repr quotes it.
             auto const first = m.readString();
             return "'" + first + "' " + m.readVariant().repr();
         },
         "'' \"as\"", ""},
        {"string from an int", "i", "dbus.Int32(7)",
         [](M& m) {
             auto const first = m.readString();
             return "'" + first + "' " + show(m.readInt());
         },
         "'' 7", ""},
        {"a{sv}", "a{sv}", "{'b': 'x', 'a': dbus.Int32(1)}",
         [](M& m) { return show(m.readStringVariantDictionary()); }, "a=1 b=\"x\" ", ""},
        {"a{sv} with nested variants", "a{sv}", "{'a': dbus.Int32(1, variant_level=3)}",
         [](M& m) { return show(m.readStringVariantDictionary()); }, "a=1 ", ""},
        {"a{ss} is not a{sv}", "a{ss}", "{'a': 'x'}",
         [](M& m) {
             // The a{sv} reader on an a{ss} gives an empty result and keeps the position, so the
             // a{ss} reader still gets the entry.
             auto const first = show(m.readStringVariantDictionary());
             return "(" + first + ") " + show(m.readStringStringDictionary());
         },
         "() a=x ", ""},
        {"a{sv} is not a{ss}", "a{sv}", "{'a': 'x'}",
         [](M& m) {
             // The mirror case: the a{ss} reader refuses a{sv}, and the entry's value then comes
             // back quoted as a variant.
             auto const first = show(m.readStringStringDictionary());
             return "(" + first + ") " + show(m.readStringVariantDictionary());
         },
         "() a=\"x\" ", ""},
        {"a dictionary from a text", "s", "'x'",
         [](M& m) {
             // A dictionary reader on a plain string returns empty and leaves the string for
             // readString.
             auto const first = show(m.readStringVariantDictionary());
             return "(" + first + ") " + m.readString();
         },
         "() x", ""},
        {"empty a{ss}", "a{ss}", "dbus.Dictionary({}, signature='ss')",
         [](M& m) {
             // Reading even an empty dictionary consumes the argument, so hasArgument is false
             // afterwards.
             auto const first = show(m.readStringStringDictionary());
             return "(" + first + ") " + show(m.hasArgument());
         },
         "() false", ""},
        {"array of texts", "as", "['x', 'y']",
         [](M& m) {
             // readArray gives a reader of its own over the elements; after two strings it has
             // none left.
             auto array = m.readArray();
             auto const first = array->readString();
             auto const second = array->readString();
             return first + second + show(array->hasArgument());
         },
         "xyfalse", ""},
        {"array is no structure", "as", "['x']",
         [](M& m) {
             // readStruct and readDict refuse an array and return null without moving, so
             // hasArgument is still true.
             auto const first = show(m.readStruct() == nullptr);
             auto const second = show(m.readDict() == nullptr);
             return first + second + show(m.hasArgument());
         },
         "truetruetrue", ""},
        {"structure", "(si)i", "(('x', 5), 6)",
         [](M& m) {
             // The structure reader covers only ('x', 5), while the outer message steps past the
             // whole structure, so its next readInt gives 6.
             auto fields = m.readStruct();
             auto const first = fields->readString();
             auto const second = show(fields->readInt());
             return first + second + " " + show(m.readInt());
         },
         "x5 6", ""},
        {"dictionary entries", "a{si}", "{'k': 9}",
         [](M& m) {
             // An a{si} is an array of dictionary entries. readDict on the array reader opens the
             // first entry, which yields the key and then the value.
             auto entry = m.readArray()->readDict();
             auto const key = entry->readString();
             return key + show(entry->readInt());
         },
         "k9", ""},
    };

    // The bus and the mock must both live through the whole loop; each row gets one method, named
    // by its position in cases.
    PrivateBus bus;
    MockService service(SERVICE);
    int index = 0;
    for (auto const& c : cases) {
        service.addMethodReturning(PATH, "reply" + std::to_string(index++), "", c.signature, c.reply,
                                   INTERFACE);
    }
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);
    index = 0;
    for (auto const& c : cases) {
        auto call = proxy.createCall("reply" + std::to_string(index++));
        // ASSERT ends the test when a call fails, because reading an unanswered call would say
        // nothing about the readers.
        ASSERT_TRUE(call->call()) << c.name;
        // Capture starts only after the call, so only the readers' own output is compared with
        // printed.
        testing::internal::CaptureStdout();
        std::string const result = c.read(*call);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

struct VariantCase
{
    char const* name;
    char const* signature;
    char const* value;
    std::string expected;
    std::string printed;
};

// readVariant turns a boolean into 1, widens integers into int (UInt32 4294967295 becomes -1) and
// unwraps nested variants, and it renders dictionaries in braces and arrays in brackets. Bytes,
// 64-bit integers and structures are refused with a printed message and give [NONE].
TEST(MessageTest, ReadVariantDecodesEveryWireTypeAndMovesOn)
{
    // In a{is} both int keys read as empty, so the second entry replaces the first and only ="b"
    // is left. An empty a{sv} prints as [] because nothing in it tells it apart from an empty
    // array. In a list, each refused element prints its own line.
    VariantCase const cases[] = {
        {"boolean", "b", "True", "1", ""},
        {"int32", "i", "dbus.Int32(-7)", "-7", ""},
        {"uint32", "u", "dbus.UInt32(4294967295)", "-1", ""},
        {"int16", "n", "dbus.Int16(-3)", "-3", ""},
        {"uint16", "q", "dbus.UInt16(65535)", "65535", ""},
        {"byte is refused", "y", "dbus.Byte(5)", "[NONE]", "Unknown variant type: 'y'\n"},
        {"int64 is refused", "x", "dbus.Int64(5)", "[NONE]", "Unknown variant type: 'x'\n"},
        {"uint64 is refused", "t", "dbus.UInt64(5)", "[NONE]", "Unknown variant type: 't'\n"},
        {"double", "d", "42.5", "42.500000", ""},
        {"string", "s", "'Grüße'", "\"Grüße\"", ""},
        {"object path", "o", "dbus.ObjectPath('/a/b')", "\"/a/b\"", ""},
        {"signature", "g", "dbus.Signature('a{sv}')", "\"a{sv}\"", ""},
        {"variant", "v", "dbus.Int32(7, variant_level=1)", "7", ""},
        {"variant in a variant", "v", "dbus.Int32(7, variant_level=2)", "7", ""},
        {"a{sv} of two", "a{sv}", "{'b': dbus.String('x', variant_level=2), 'a': dbus.Int32(1)}",
         "{a=1, b=\"x\", }", ""},
        {"empty a{sv} is an empty list", "a{sv}", "dbus.Dictionary({}, signature='sv')", "[]", ""},
        {"array of texts", "as", "['x', 'y']", "[\"x\", \"y\", ]", ""},
        {"empty array of texts", "as", "dbus.Array([], signature='s')", "[]", ""},
        {"a{ss}", "a{ss}", "{'k': 'v'}", "{k=\"v\", }", ""},
        {"dictionary in a list", "aa{sv}", "[{'k': dbus.Int32(1)}, {}]", "[{k=1, }, [], ]", ""},
        {"dictionary in a variant", "v", "dbus.Dictionary({'k': 0.5}, signature='sv', variant_level=1)",
         "{k=0.500000, }", ""},
        {"keys that are not texts read as empty", "a{is}", "{1: 'a', 2: 'b'}", "{=\"b\", }", ""},
        {"structure is refused", "(si)", "('x', 1)", "[NONE]", "Unknown variant type: 'r'\n"},
        {"structures in a list", "a(si)", "[('x', 1), ('y', 2)]", "[[NONE], [NONE], ]",
         "Unknown variant type: 'r'\nUnknown variant type: 'r'\n"},
        {"bytes in a list", "ay", "dbus.ByteArray(b'ab')", "[[NONE], [NONE], ]",
         "Unknown variant type: 'y'\nUnknown variant type: 'y'\n"},
    };

    PrivateBus bus;
    MockService service(SERVICE);
    int index = 0;
    for (auto const& c : cases) {
        // A marker after the value shows where the read position stands.
        service.addMethodReturning(PATH, "value" + std::to_string(index++), "",
                                   std::string(c.signature) + "i",
                                   std::string("(") + c.value + ", dbus.Int32(99))", INTERFACE);
    }
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);
    index = 0;
    for (auto const& c : cases) {
        auto call = proxy.createCall("value" + std::to_string(index++));
        ASSERT_TRUE(call->call()) << c.name;
        testing::internal::CaptureStdout();
        Variant const value = call->readVariant();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_EQ(value.repr(), c.expected) << c.name;
        // The marker 99 is read after every row, refused values included, so each row checks that
        // readVariant steps over its argument.
        EXPECT_EQ(call->readInt(), 99) << c.name << ": the position moves past the value";
    }
}

TEST(MessageTest, ContainerReadersOutliveTheirMessage)
{
    PrivateBus bus;
    MockService service(SERVICE);
    service.addMethodReturning(PATH, "list", "", "a(si)", "[('a', 1), ('b', 2)]", INTERFACE);
    DBus::Proxy proxy(SERVICE, PATH, INTERFACE);

    // The call holding the reply is destroyed at the closing brace, so this pointer is the only
    // thing left to read from.
    std::shared_ptr<DBus::Message> array;
    {
        auto call = proxy.createCall("list");
        ASSERT_TRUE(call->call());
        array = call->readArray();
    }
    ASSERT_NE(array, nullptr);
    std::string seen;
    // readStruct returns null after the last element, which ends the loop.
    while (auto fields = array->readStruct()) {
        seen += fields->readString();
        seen += show(fields->readInt()) + " ";
    }
    EXPECT_EQ(seen, "a1 b2 ");
}

} // namespace
