/*
 * Checks UnicodeString, a text type that holds code points: decoding UTF-8 (with stray, five- and
 * six-byte and cut-off sequences) and encoding it back, numbers to text and back, template
 * filling, Python-style slicing, searching, splitting, padding, classification and ordering. Most
 * tests are tables of cases run in a loop, and each failure is tagged with the case's text. The
 * float cases run twice, once in the C locale and once under a German numeric locale built at run
 * time, to show that reading numbers never depends on the locale.
 */
#include "UnicodeString.h"

#include "Support/ChildProcess.h"
#include "Variant.h"

#include <cfloat>
#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<UnicodeString>;

// One decoding case: the raw bytes given to the constructor, the code points expected, and a name
// that tags a failure.
struct DecodeCase
{
    char const* name;
    std::string bytes;
    std::u32string codePoints;
};

TEST(UnicodeStringTest, DecodesUtf8AndStrayBytes)
{
    // A lead byte sets how many bytes follow, and their top bits go unchecked: 0xC3 then 0x29
    // gives (0x03 << 6) | 0x29 = 0xE9. A byte that starts no sequence, or whose sequence the text
    // ends before, stands as the code point of its own value.
    DecodeCase const cases[] = {
        {"ascii", "abc", U"abc"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "\x80", U"\u0080"},
        {"FE and FF stand alone", "\xFE\xFF", U"\u00FE\u00FF"},
        {"continuations not validated", "\xC3\x29", U"\u00E9"},
        {"five bytes", "\xF8\x88\x80\x80\x80", std::u32string(1, 0x200000)},
        {"six bytes", "\xFC\x84\x80\x80\x80\x80", std::u32string(1, 0x4000000)},
        {"truncated two bytes at the end", "a\xC3", U"a\u00C3"},
        {"truncated four bytes at the end", "\xF0\x9F\x98", U"\u00F0\u009F\u0098"},
        {"stops at the first NUL", std::string("ab\0\xC3\xA9", 5), U"ab"},
    };
    for (auto const& c : cases) {
        // The cast compares the held code points themselves, not bytes encoded again.
        EXPECT_EQ(static_cast<std::u32string const&>(UnicodeString(c.bytes)), c.codePoints) << c.name;
    }
}

TEST(UnicodeStringTest, TruncatedSequenceBeforeTheTerminatorIsNotReadPast)
{
    // Only the bytes of the text exist: the lead promises three more.
    char const bytes[] = {'x', '\xF0', '\0'};
    // Decoding must stop at the NUL although 0xF0 announces three more bytes, so the lead falls
    // back to U+00F0 and nothing past the array is read.
    UnicodeString const text(bytes);
    EXPECT_EQ(text, UnicodeString(std::u32string{U'x', 0xF0}));
}

TEST(UnicodeStringTest, EncodesEveryLength)
{
    // Each boundary from one to six bytes; 0x200000 and 0x4000000 need the five- and six-byte
    // forms that the decoder also accepts, so these round-trip.
    struct Case
    {
        char32_t codePoint;
        std::string bytes;
    } const cases[] = {
        {0x41, "A"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x4000000, "\xFC\x84\x80\x80\x80\x80"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(UnicodeString(std::u32string(1, c.codePoint)).toUtf8(), c.bytes) << std::hex << c.codePoint;
    }
}

TEST(UnicodeStringTest, OtherConstructors)
{
    // With an explicit length, each byte is taken as one code point and is not decoded: two bytes
    // give 0xC3 and 0xA9. A single char is likewise its byte value, and a std::string stops at its
    // first NUL like a C string.
    EXPECT_EQ(UnicodeString("\xC3\xA9", 2), UnicodeString(std::u32string{0xC3, 0xA9}));
    EXPECT_EQ(UnicodeString('\xFF'), UnicodeString(std::u32string{0xFF}));
    EXPECT_EQ(UnicodeString(-42), UnicodeString("-42"));
    EXPECT_EQ(UnicodeString(4294967295u), UnicodeString("4294967295"));
    EXPECT_EQ(UnicodeString(std::string("x\0y", 3)), UnicodeString("x"));
}

TEST(UnicodeStringTest, NumberToText)
{
    // Arguments of the float constructor: number of decimals, total width and fill character. A
    // nonzero width adds a '+' to non-negative numbers and counts the sign in the width, so 5 with
    // width 3 and fill '0' gives "+05". A negative precision gives six decimals, and 2.5 with no
    // decimals gives "2".
    struct Case
    {
        float value;
        int precision;
        int width;
        char fill;
        char const* text;
    } const cases[] = {
        {3.14159f, 2, 0, ' ', "3.14"}, {2.5f, 0, 0, ' ', "2"},         {5.0f, 0, 3, '0', "+05"},
        {-5.0f, 0, 4, '0', "-005"},    {5.0f, 0, 4, ' ', "  +5"},      {0.0f, 1, 5, '0', "+00.0"},
        {-1.25f, 1, 5, '0', "-01.2"},  {1.5f, -1, 0, ' ', "1.500000"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(UnicodeString(c.value, c.precision, c.width, c.fill), UnicodeString(c.text)) << c.text;
    }
}

TEST(UnicodeStringTest, ReadsNumbers)
{
    // toInt skips leading blanks, takes an optional sign and stops at the first non-digit; no
    // digits give 0, and a value past int's range is clamped to 2147483647.
    EXPECT_EQ(UnicodeString("  -17abc").toInt(), -17);
    EXPECT_EQ(UnicodeString("+8").toInt(), 8);
    EXPECT_EQ(UnicodeString("abc").toInt(), 0);
    EXPECT_EQ(UnicodeString("99999999999").toInt(), 2147483647);
    EXPECT_FLOAT_EQ(UnicodeString(" 2.5mm").toFloat(), 2.5f);
    EXPECT_FLOAT_EQ(UnicodeString("x").toFloat(), 0.0f);
    // hex writes lower-case digits with no prefix, and zero as a single "0".
    EXPECT_EQ(UnicodeString::hex(255), UnicodeString("ff"));
    EXPECT_EQ(UnicodeString::hex(0), UnicodeString("0"));
}

// A text and the float that toFloat must return for it.
struct FloatCase
{
    char const* text;
    float value;
};

// Numbers as the services and the menus write them: a decimal point whatever
// the locale, and never infinity, not-a-number or hexadecimal.
FloatCase const FLOAT_CASES[] = {
    {"1.5", 1.5f},     {" \t-2.25 mm", -2.25f},
    {"+.5", 0.5f},     {"5.", 5.0f},
    {"1e3", 1000.0f},  {"2.5E-1", 0.25f},
    {"1e", 1.0f},      {"1,5", 1.0f},
    {"", 0.0f},        {".", 0.0f},
    {"-", 0.0f},       {"+-1", 0.0f},
    {"inf", 0.0f},     {"-infinity", 0.0f},
    {"nan", 0.0f},     {"NAN(1)", 0.0f},
    {"0x1p3", 0.0f},   {"0X10", 0.0f},
    {"1e39", FLT_MAX}, {"-1e400", -FLT_MAX},
    {"1e-400", 0.0f},  {"12abc", 12.0f},
};

// Runs every FLOAT_CASES entry and also checks that no result is infinite or NaN: text beyond
// float's range clamps to ±FLT_MAX and underflow gives 0. A dangling exponent, as in "1e", is
// ignored, and "1,5" stops at the comma.
void expectFloatCases()
{
    for (auto const& c : FLOAT_CASES) {
        float const value = UnicodeString(c.text).toFloat();
        EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_TRUE(std::isfinite(value)) << '"' << c.text << '"';
    }
}

TEST(UnicodeStringTest, ReadsDecimalNumbersOnly)
{
    expectFloatCases();
}

// A locale that writes "1,5" must not change how the program reads "1.5".
// The German locale is compiled from the system's locale sources into a
// folder of the test's own, so the machine needs no generated locales.
TEST(UnicodeStringTest, ReadsNumbersTheSameUnderAGermanLocale)
{
    // mkdtemp replaces the six Xs in place, so the array must be writable; afterwards it holds the
    // folder's path.
    char folder[] = "/tmp/display-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string const target = std::string(folder) + "/de_DE.UTF-8";
    // localedef compiles the de_DE definition with the UTF-8 character map into target; the test
    // stops, showing the tool's output, unless it exits with status 0 within a minute.
    ChildProcess localedef({"/usr/bin/localedef", "-i", "de_DE", "-f", "UTF-8", target}, {});
    std::optional<int> const status = localedef.waitForExit(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value());
    ASSERT_EQ(*status, 0) << localedef.output();
    // LOCPATH makes the C library look for locales in the new folder, which is where setlocale
    // then finds de_DE.UTF-8.
    setenv("LOCPATH", folder, 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // The C library's own reader now stops at the point.
    ASSERT_FLOAT_EQ(std::strtof("1.5", nullptr), 1.0f);

    // Same expectations as in the C locale: a point is still the decimal separator and a comma
    // still ends the number.
    expectFloatCases();

    // Restores the numeric locale and the environment, so later tests read numbers in the C
    // locale, then deletes the compiled locale.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
}

TEST(UnicodeStringTest, PositionalSubstitution)
{
    // Each template is filled with the two arguments "A" and "B". An index with no argument gives
    // nothing. A backslash makes the next character literal, so "\{0}" stays "{0}", and an escaped
    // backslash leaves one backslash before the substitution. An unclosed brace still substitutes,
    // and a lone backslash at the end is dropped.
    struct Case
    {
        char const* templateText;
        char const* result;
    } const cases[] = {
        {"{1} of {0}", "B of A"}, {"{2}", ""},      {"\\{0}", "{0}"},
        {"\\\\{0}", "\\A"},       {"{x}", "A"}, // not a number reads as 0
        {"open {0", "open A"},    {"end\\", "end"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(UnicodeString(c.templateText).format({"A", "B"}), UnicodeString(c.result))
            << c.templateText;
    }
}

TEST(UnicodeStringTest, NamedSubstitution)
{
    UnicodeString const greeting("Hello {name}!");
    // A name with no entry in the map is replaced by nothing.
    EXPECT_EQ(greeting.formatMap(std::map<UnicodeString, UnicodeString>{}), UnicodeString("Hello !"));
    EXPECT_EQ(greeting.formatMap(std::map<UnicodeString, UnicodeString>{{"name", "Ana"}}),
              UnicodeString("Hello Ana!"));

    // Variant values are written according to their kind: a double with two decimals, an int and a
    // string as they are, while a list and a none value both appear as "[none]". A missing key
    // again gives nothing.
    std::map<std::string, Variant> const typed = {
        {"d", Variant(2.5)},
        {"i", Variant(7)},
        {"s", Variant("\xC3\xA9t\xC3\xA9")},
        {"l", Variant(Variant::List{Variant(1)})},
        {"n", Variant()},
    };
    EXPECT_EQ(UnicodeString("{d}|{i}|{s}|{l}|{n}|{missing}").formatMap(typed),
              UnicodeString("2.50|7|\xC3\xA9t\xC3\xA9|[none]|[none]|"));
}

TEST(UnicodeStringTest, Slicing)
{
    UnicodeString const text("abcdef");
    // Python-style bounds: negative indices count back from the length 6, and results are clipped
    // to the text. For -8 the start counts to -2, and the slice loses those two places from the
    // end 4, leaving "ab"; a start 3 after an end 2 gives nothing.
    struct Case
    {
        int start;
        int end;
        char const* result;
    } const cases[] = {
        {-3, 1000, "def"},
        {3, 2, ""},
        {1, 3, "bc"},
        {-100, 3, ""},
        {-8, 4, "ab"},
        {0, -1, "abcde"},
        {6, 10, ""},
        // Indices at the ends of int, where adding the length overflowed. A
        // start before the beginning still shortens the slice by as much.
        {INT_MIN, INT_MIN, ""},
        {INT_MIN, INT_MAX, "abcde"},
        {-3, INT_MAX, "def"},
        {INT_MAX, INT_MIN, ""},
        {0, INT_MAX, "abcdef"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(text.substr(c.start, c.end), UnicodeString(c.result)) << c.start << ", " << c.end;
    }
}

TEST(UnicodeStringTest, Searching)
{
    UnicodeString const text("abcabc");
    EXPECT_EQ(text.find("bc"), 1);
    EXPECT_EQ(text.find("bc", 2), 4);
    // find never finds an empty needle, while rfind returns the length 6 for it.
    EXPECT_EQ(text.find(""), -1);
    EXPECT_EQ(text.find("abcabcd"), -1);
    EXPECT_EQ(text.find("c", 100), -1);
    EXPECT_EQ(text.rfind("bc"), 4);
    // Searching from 5 leaves only "c", so "bc" is not found.
    EXPECT_EQ(text.rfind("bc", 5), -1);
    EXPECT_EQ(text.rfind(""), 6);
    // count includes overlapping matches: "aa" occurs at 0 and at 1 in "aaa". An empty needle
    // counts once per place, which is the length plus one, 4.
    EXPECT_EQ(UnicodeString("aaa").count("aa"), 2);
    EXPECT_EQ(UnicodeString("aaa").count(""), 4);
    EXPECT_TRUE(text.startswith("abc"));
    EXPECT_FALSE(text.startswith("abcabcabc"));
    EXPECT_TRUE(text.endswith(""));
    EXPECT_TRUE(text.endswith("cabc"));
    EXPECT_FALSE(text.endswith("b"));
}

TEST(UnicodeStringTest, Splitting)
{
    // An empty separator splits on runs of spaces and drops empty parts, but a tab does not
    // separate. With a given separator, empty parts between separators stay while a trailing
    // separator adds no final part, and an empty text gives no parts. maxsplit bounds the number
    // of splits: -1 means no limit and 0 keeps the whole text.
    struct Case
    {
        char const* text;
        char const* separator;
        int maxsplit;
        Parts parts;
    } const cases[] = {
        {"a,,b,", ",", -1, {"a", "", "b"}}, {"  a  b ", "", -1, {"a", "b"}},
        {"a\tb c", "", -1, {"a\tb", "c"}},  {"a,b,c", ",", 1, {"a", "b,c"}},
        {"a,b,c", ",", 0, {"a,b,c"}},       {"", ",", -1, {}},
        {"abc", "::", -1, {"abc"}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(UnicodeString(c.text).split(c.separator, c.maxsplit), c.parts) << c.text;
    }
    EXPECT_EQ(UnicodeString(", ").join({"a", "b", "c"}), UnicodeString("a, b, c"));
    // Joining nothing gives the empty text, not the separator.
    EXPECT_EQ(UnicodeString(", ").join({}), UnicodeString(""));
}

TEST(UnicodeStringTest, ReplacingAndStripping)
{
    UnicodeString const text("a-b-c");
    EXPECT_EQ(text.replace("-", "+"), UnicodeString("a+b+c"));
    EXPECT_EQ(text.replace("-", "", 1), UnicodeString("ab-c"));
    // An empty search text leaves the text unchanged instead of inserting between characters.
    EXPECT_EQ(text.replace("", "x"), text);
    EXPECT_EQ(UnicodeString("xxaxx").strip("x"), UnicodeString("a"));
    EXPECT_EQ(UnicodeString("xxaxx").lstrip("x"), UnicodeString("axx"));
    EXPECT_EQ(UnicodeString("xxaxx").rstrip("x"), UnicodeString("xxa"));
    EXPECT_EQ(UnicodeString("xx").strip("x"), UnicodeString(""));
    // An empty strip set removes nothing, not even blanks.
    EXPECT_EQ(UnicodeString(" a ").strip(""), UnicodeString(" a "));
}

TEST(UnicodeStringTest, CaseAndPadding)
{
    EXPECT_EQ(UnicodeString("aBc").upper(), UnicodeString("ABC"));
    EXPECT_EQ(UnicodeString("aBc").lower(), UnicodeString("abc"));
    EXPECT_EQ(UnicodeString("aBc").swapcase(), UnicodeString("AbC"));
    EXPECT_EQ(UnicodeString("hELLO wORLD").capitalize(), UnicodeString("Hello world"));
    EXPECT_EQ(UnicodeString("hello wORLD-x2y").title(), UnicodeString("Hello World-X2Y"));
    // center puts the odd padding character on the right: width 7 leaves 5 to add, two before and
    // three after.
    EXPECT_EQ(UnicodeString("ab").center(7, '*'), UnicodeString("**ab***"));
    EXPECT_EQ(UnicodeString("abc").center(2, '*'), UnicodeString("abc"));
    EXPECT_EQ(UnicodeString("ab").ljust(4, '.'), UnicodeString("ab.."));
    EXPECT_EQ(UnicodeString("ab").rjust(4, '.'), UnicodeString("..ab"));
    // zfill keeps the sign first and puts zeros after it, counting the sign in the width.
    EXPECT_EQ(UnicodeString("-42").zfill(6), UnicodeString("-00042"));
    EXPECT_EQ(UnicodeString("42").zfill(1), UnicodeString("42"));
    // A width far below the length pads nothing (the difference overflowed).
    EXPECT_EQ(UnicodeString("ab").center(INT_MIN, '*'), UnicodeString("ab"));
    EXPECT_EQ(UnicodeString("ab").ljust(INT_MIN, '*'), UnicodeString("ab"));
    EXPECT_EQ(UnicodeString("ab").rjust(INT_MIN, '*'), UnicodeString("ab"));
    EXPECT_EQ(UnicodeString("-42").zfill(INT_MIN), UnicodeString("-42"));
    // Tabs pad to the next multiple of 4, counted from the last newline: "a" is followed by 3
    // blanks, "bc" at column 4 by 2, and the tab after the newline becomes 4 blanks. A tab size of
    // 0 drops the tabs.
    EXPECT_EQ(UnicodeString("a\tbc\td\n\tx").expandtabs(4), UnicodeString("a   bc  d\n    x"));
    EXPECT_EQ(UnicodeString("a\tb").expandtabs(0), UnicodeString("ab"));
    EXPECT_EQ(UnicodeString("ab") * 3, UnicodeString("ababab"));
    // Repeating zero times gives the empty text.
    EXPECT_EQ(UnicodeString("ab") * 0, UnicodeString(""));
}

TEST(UnicodeStringTest, Classification)
{
    // Each row gives the expected result of every is-method for one text, and the empty text is
    // false for all of them. Among the rows, isspace counts a newline as a blank, and istitle is
    // true for "123" and " \t" but false for "\n".
    struct Case
    {
        char const* text;
        bool alnum, alpha, digit, space, lower, upper, title;
    } const cases[] = {
        {"", false, false, false, false, false, false, false},
        {"abc", true, true, false, false, true, false, false},
        {"ABC", true, true, false, false, false, true, false},
        {"a1", true, false, false, false, false, false, false},
        {"123", true, false, true, false, false, false, true},
        {" \t", false, false, false, true, false, false, true},
        {"ab\ncd", false, false, false, false, true, false, false},
        {"\n", false, false, false, true, false, false, false},
        {"Hello World", false, false, false, false, false, false, true},
        {"Hello world", false, false, false, false, false, false, false},
        {"One\nTwo", false, false, false, false, false, false, true},
    };
    for (auto const& c : cases) {
        UnicodeString const text(c.text);
        EXPECT_EQ(text.isalnum(), c.alnum) << c.text;
        EXPECT_EQ(text.isalpha(), c.alpha) << c.text;
        EXPECT_EQ(text.isdigit(), c.digit) << c.text;
        EXPECT_EQ(text.isspace(), c.space) << c.text;
        EXPECT_EQ(text.islower(), c.lower) << c.text;
        EXPECT_EQ(text.isupper(), c.upper) << c.text;
        EXPECT_EQ(text.istitle(), c.title) << c.text;
    }
}

TEST(UnicodeStringTest, OrdersAndComparesByCodePoint)
{
    // Keys sort by code point, so U+00E9, decoded from the two bytes, comes after "b" and holds
    // the last value.
    std::map<UnicodeString, int> map{{"b", 2}, {"a", 1}, {"\xC3\xA9", 3}};
    EXPECT_EQ(map.begin()->first, UnicodeString("a"));
    EXPECT_EQ(map.rbegin()->second, 3);
    EXPECT_TRUE(UnicodeString("a") != UnicodeString("b"));
    UnicodeString text("a");
    // += appends in place, and + also takes a C string on its right.
    text += UnicodeString("b");
    EXPECT_EQ(text + "c", UnicodeString("abc"));
}

} // namespace
