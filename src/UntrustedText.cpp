#include "UntrustedText.h"

#include <algorithm>

namespace {

constexpr char32_t LINE_BREAK = U'\n';

// C0 and C1 controls and DEL. Bytes that are not UTF-8 arrive as code points
// 0x80 to 0xFF, so the C1 range covers most of them too.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

UnicodeString UntrustedText::message(std::string const& text)
{
    UnicodeString result(text);
    int lines = 1;
    for (char32_t& c : result) {
        if (c == LINE_BREAK && lines < MESSAGE_LINES) {
            ++lines;
        } else if (isControl(c)) {
            c = U' ';
        }
    }
    return cut(result, MESSAGE_LENGTH);
}

UnicodeString UntrustedText::line(std::string const& text, int maxLength)
{
    UnicodeString result(text);
    for (char32_t& c : result) {
        if (isControl(c)) {
            c = U' ';
        }
    }
    return cut(result.strip(" "), maxLength);
}

UnicodeString UntrustedText::cut(UnicodeString const& text, int maxLength)
{
    if (static_cast<int>(text.size()) <= maxLength) {
        return text;
    }
    UnicodeString const mark(CUT_MARK);
    return text.substr(0, std::max(0, maxLength - static_cast<int>(mark.size()))) + mark;
}
