/*
 * Checks how UntrustedText prepares outside text for the screens. message keeps line breaks up to
 * a line limit, turns other control characters into blanks and cuts the text to MESSAGE_LENGTH
 * code points, marking the cut with "...". line makes a single line of at most a given length
 * without outer blanks. Bytes that are not UTF-8 are read as one code point each.
 */
#include "UntrustedText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string utf8(UnicodeString const& text)
{
    return text.toUtf8();
}

TEST(UntrustedTextTest, MessagesKeepTheirTextButLoseControlsAndLength)
{
    struct Case
    {
        char const* name;
        std::string text;
        std::string shown;
    } const cases[] = {
        {"plain", "Print done", "Print done"},
        {"empty", "", ""},
        {"placeholders stay as they are", "{user} #pb# {0} \\{x}", "{user} #pb# {0} \\{x}"},
        {"tabs, escapes and carriage returns become blanks", "a\tb\x1b[31mc\rd", "a b [31mc d"},
        {"line breaks up to the line limit", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "1\n2\n3\n4\n5\n6\n7\n8 9 10"},
        {"bytes that are not UTF-8 in the C1 range become blanks",
         "a\x85\x9f"
         "b",
         "a  b"},
        {"Latin-1 bytes that are not UTF-8 stay", "caf\xe9", "caf\xc3\xa9"},
        {"a text after a NUL is not read", std::string("ab\0cd", 5), "ab"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(utf8(UntrustedText::message(c.text)), c.shown) << c.name;
    }
}

TEST(UntrustedTextTest, LongTextsAreCutWithAMark)
{
    std::string const huge(10000, 'x');
    UnicodeString const message = UntrustedText::message(huge);
    EXPECT_EQ(static_cast<int>(message.size()), UntrustedText::MESSAGE_LENGTH);
    EXPECT_EQ(utf8(message), std::string(UntrustedText::MESSAGE_LENGTH - 3, 'x') + "...");

    // Newlines hit both limits: MESSAGE_LINES - 1 breaks remain, and the text is still cut to
    // MESSAGE_LENGTH.
    std::string const newlines(10000, '\n');
    UnicodeString const lines = UntrustedText::message(newlines);
    EXPECT_EQ(lines.count("\n"), UntrustedText::MESSAGE_LINES - 1);
    EXPECT_EQ(static_cast<int>(lines.size()), UntrustedText::MESSAGE_LENGTH);

    // Code points are counted, not bytes.
    std::string euros;
    for (int i = 0; i < 40; ++i) {
        euros += "\xe2\x82\xac";
    }
    // 40 euro signs are 120 bytes but 40 code points, and the cut result has exactly NAME_LENGTH
    // code points.
    EXPECT_EQ(UntrustedText::line(euros).size(), static_cast<std::size_t>(UntrustedText::NAME_LENGTH));
    // The mark counts toward the limit: a limit of 5 keeps two letters and "...", while a text of
    // exactly 5 is not cut.
    EXPECT_EQ(utf8(UntrustedText::line("abcdef", 5)), "ab...");
    EXPECT_EQ(utf8(UntrustedText::line("abcde", 5)), "abcde");
}

TEST(UntrustedTextTest, LinesLoseEveryControlAndTheirOuterBlanks)
{
    struct Case
    {
        char const* text;
        char const* shown;
    } const cases[] = {
        {"alice", "alice"},
        {"  alice \n", "alice"},
        {"al\nice", "al ice"},
        {"\n\n\n", ""},
        {"{application}", "{application}"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(utf8(UntrustedText::line(c.text)), c.shown) << c.text;
    }
}

} // namespace
