// Texts from the services, the catalogues and USB drives: UTF-8 decoding and
// encoding, the three kinds of substitution, page splitting at "#pb#", the
// cleaning of texts from outside and the operations screens apply to them.

#include "Check.h"
#include "Menus/Components/MultiPageInfoScreen.h"
#include "Translation.h"
#include "UnicodeString.h"
#include "UntrustedText.h"
#include "Variant.h"

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

Variant consumeValue(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return Variant(input.ConsumeRandomLengthString(32));
    case 1:
        return Variant(input.ConsumeIntegral<std::int32_t>());
    case 2:
        return Variant(input.ConsumeFloatingPoint<double>());
    case 3:
        return Variant(Variant::List());
    default:
        return Variant();
    }
}

void checkEncoding(UnicodeString const& text)
{
    // Decoding never yields a value that the encoder writes differently, so
    // a text goes back and forth unchanged; a decoded NUL (from an overlong
    // form) ends the text when read again.
    if (text.find(UnicodeString(std::u32string(1, U'\0'))) < 0) {
        DISPLAY_CHECK(UnicodeString(text.toUtf8()) == text);
    }
}

void checkPages(UnicodeString const& text)
{
    std::vector<UnicodeString> const pages = MultiPageInfoScreen::splitPages(text);
    DISPLAY_CHECK(!pages.empty());
    DISPLAY_CHECK(UnicodeString(MultiPageInfoScreen::form_feed).join(pages) == text);
    for (UnicodeString const& page : pages) {
        DISPLAY_CHECK(page.find(UnicodeString(MultiPageInfoScreen::form_feed)) < 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<UnicodeString> arguments;
    std::map<UnicodeString, UnicodeString> texts;
    std::map<std::string, Variant> values;
    int const valueCount = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < valueCount; ++i) {
        std::string const key = input.ConsumeRandomLengthString(16);
        std::string const value = input.ConsumeRandomLengthString(32);
        arguments.emplace_back(value);
        texts[UnicodeString(key)] = UnicodeString(value);
        values[key] = consumeValue(input);
    }
    int const start = input.ConsumeIntegral<int>();
    int const end = input.ConsumeIntegral<int>();
    // Any width below a few hundred; a larger one only asks for memory.
    int const width = input.ConsumeIntegralInRange(INT_MIN, 300);
    double const seconds = input.ConsumeFloatingPoint<double>();
    std::string const separator = input.ConsumeRandomLengthString(8);
    std::string const bytes = input.ConsumeRemainingBytesAsString();

    UnicodeString const text(bytes);
    checkEncoding(text);
    checkPages(text);
    for (UnicodeString const& page : MultiPageInfoScreen::splitPages(text)) {
        checkEncoding(page.format(arguments));
        checkEncoding(page.formatMap(texts));
        checkEncoding(page.formatMap(values));
    }

    UnicodeString const message = UntrustedText::message(bytes);
    DISPLAY_CHECK(message.size() <= UntrustedText::MESSAGE_LENGTH);
    DISPLAY_CHECK(message.count(UnicodeString("\n")) < UntrustedText::MESSAGE_LINES);
    UnicodeString const line = UntrustedText::line(bytes);
    DISPLAY_CHECK(line.size() <= UntrustedText::NAME_LENGTH);
    DISPLAY_CHECK(line.find(UnicodeString("\n")) < 0);

    // What screens do with texts, with indices and sizes from anywhere.
    UnicodeString const sub(separator);
    UnicodeString const slice = text.substr(start, end);
    DISPLAY_CHECK(slice.size() <= text.size());
    text.find(sub, start);
    text.rfind(sub, start);
    text.count(sub);
    text.split(sub, start);
    text.replace(sub, UnicodeString("--"), end);
    text.strip(sub);
    text.center(width, '*');
    text.ljust(width, '.');
    text.rjust(width, '.');
    text.zfill(width);
    text.expandtabs(width % 16);
    text.title();
    text.toInt();
    text.toFloat();
    (sub * width).upper();
    formatTime(seconds);
    return 0;
}
