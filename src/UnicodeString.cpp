/*
 * Implements UnicodeString as a std::u32string holding one code point per element. Text comes in
 * through lenient UTF-8 decoding, where a byte that starts no complete sequence is kept as a code
 * point of its own value, and goes out through toUtf8. The string methods work on int indices and
 * counts through substr, find and matchesAt. format and both formatMap overloads share one
 * brace-template routine, substitute. Case and character-class tests call the C library's
 * wide-character functions, so they follow its current character locale.
 */
#include "UnicodeString.h"

#include "Variant.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <iomanip>
#include <limits>
#include <sstream>

namespace {

// The blanks that a number may follow, as the C library's readers skip them
// in every locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Number of continuation bytes that follow a lead byte, and the payload bits
// the lead byte carries; plain bytes stand for themselves.
struct Lead
{
    int continuation;
    unsigned char mask;
};

// 0xC3 gives one continuation byte and the mask 0x1F. A lone continuation byte such as 0xA9
// matches no pattern and stays a plain byte.
Lead classify(unsigned char byte)
{
    if ((byte & 0xFE) == 0xFC) {
        return {5, 0x01};
    }
    if ((byte & 0xFC) == 0xF8) {
        return {4, 0x03};
    }
    if ((byte & 0xF8) == 0xF0) {
        return {3, 0x07};
    }
    if ((byte & 0xF0) == 0xE0) {
        return {2, 0x0F};
    }
    if ((byte & 0xE0) == 0xC0) {
        return {1, 0x1F};
    }
    return {0, 0xFF};
}

// Each test and mapping hands the code point to the C library's wide functions, whose answers
// depend on the LC_CTYPE locale in force.
bool isUpperCodePoint(char32_t c)
{
    return std::iswupper(static_cast<wint_t>(c)) != 0;
}

bool isLowerCodePoint(char32_t c)
{
    return std::iswlower(static_cast<wint_t>(c)) != 0;
}

bool isAlphaCodePoint(char32_t c)
{
    return std::iswalpha(static_cast<wint_t>(c)) != 0;
}

char32_t toUpperCodePoint(char32_t c)
{
    return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
}

char32_t toLowerCodePoint(char32_t c)
{
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

template <typename Predicate>
bool allOf(std::u32string const& text, Predicate predicate)
{
    // An empty text gives false.
    return !text.empty() && std::all_of(text.begin(), text.end(), predicate);
}

// The shared rule of islower() and isupper(): every code point but line feeds
// is of the case, and there is at least one such code point.
template <typename Predicate>
bool allCasedExceptLineFeeds(std::u32string const& text, Predicate isOfCase)
{
    bool seen = false;
    for (char32_t c : text) {
        if (c == U'\n') {
            continue;
        }
        if (!isOfCase(c)) {
            return false;
        }
        seen = true;
    }
    // A text that is empty or holds only line feeds gives false.
    return seen;
}

// How many code points padding a text of that length to width adds; 0 when
// the text is as wide. A width far below the length would overflow the
// plain difference.
int paddingTo(int width, int length)
{
    // For a length of 5, width 3 gives 0 and width 8 gives 3.
    return std::max(width, length) - length;
}

} // namespace

UnicodeString::UnicodeString(char const* utf8)
{
    // A null pointer gives an empty string.
    if (utf8 != nullptr) {
        decodeUtf8(utf8, std::strlen(utf8));
    }
}

UnicodeString::UnicodeString(std::string const& utf8)
{
    // Decoding stops at the first NUL byte, as for a C string; any bytes after it are dropped.
    decodeUtf8(utf8.data(), std::min(utf8.size(), std::strlen(utf8.c_str())));
}

UnicodeString::UnicodeString(std::u32string const& codePoints) : std::u32string(codePoints)
{}

UnicodeString::UnicodeString(std::u32string&& codePoints) : std::u32string(std::move(codePoints))
{}

UnicodeString::UnicodeString(char const* bytes, std::size_t count)
{
    // Each byte becomes the code point of its value, NULs included, with no UTF-8 decoding, so
    // 0xE9 stays the one code point 0xE9.
    reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        push_back(static_cast<unsigned char>(bytes[i]));
    }
}

// Cast through unsigned char so a byte above 0x7F gives a code point of that value, not a negative
// one.
UnicodeString::UnicodeString(char byte) : std::u32string(1, static_cast<unsigned char>(byte))
{}

// The integer overloads decode the digits from std::to_string, so -42 gives "-42".
UnicodeString::UnicodeString(int value) : UnicodeString(std::to_string(value))
{}

UnicodeString::UnicodeString(unsigned int value) : UnicodeString(std::to_string(value))
{}

UnicodeString::UnicodeString(long value) : UnicodeString(std::to_string(value))
{}

UnicodeString::UnicodeString(unsigned long value) : UnicodeString(std::to_string(value))
{}

UnicodeString::UnicodeString(long long value) : UnicodeString(std::to_string(value))
{}

UnicodeString::UnicodeString(unsigned long long value) : UnicodeString(std::to_string(value))
{}

UnicodeString::UnicodeString(float value, int precision, int width, char fill)
{
    std::ostringstream stream;
    stream << std::fixed;
    // A width also forces a sign. 5.0 with precision 1, width 6 and fill '0' gives "+005.0", the
    // zeros placed after the sign by std::internal; with fill ' ' it gives "  +5.0".
    if (width > 0) {
        stream << std::showpos << std::setw(width) << std::setfill(fill);
        if (fill != ' ') {
            stream << std::internal;
        }
    }
    // A negative precision keeps the stream's default, six decimals under std::fixed.
    if (precision >= 0) {
        stream << std::setprecision(precision);
    }
    stream << value;
    std::string const text = stream.str();
    decodeUtf8(text.data(), text.size());
}

void UnicodeString::decodeUtf8(char const* bytes, std::size_t length)
{
    reserve(length);
    std::size_t i = 0;
    while (i < length) {
        unsigned char const lead = static_cast<unsigned char>(bytes[i]);
        Lead const kind = classify(lead);
        // A sequence cut short by the end of the text is not a sequence: its
        // bytes stand for themselves, like any other byte that starts none.
        if (kind.continuation == 0 || i + static_cast<std::size_t>(kind.continuation) >= length) {
            push_back(lead);
            ++i;
            continue;
        }
        // The lead's payload bits come first, then six bits from each following byte: 0xC3 0xA9
        // gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t value = lead & kind.mask;
        for (int k = 1; k <= kind.continuation; ++k) {
            value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        push_back(value);
        i += static_cast<std::size_t>(kind.continuation) + 1;
    }
}

std::string UnicodeString::toUtf8() const
{
    std::string result;
    result.reserve(size());
    for (char32_t c : *this) {
        int continuation;
        unsigned char lead;
        // Encodes with the same lead patterns the decoder accepts, up to six bytes. 0xE9 gives
        // 0xC3 (0xC0 | 0xE9 >> 6), then 0xA9 (0x80 | 0x29).
        if (c < 0x80) {
            result += static_cast<char>(c);
            continue;
        } else if (c < 0x800) {
            continuation = 1;
            lead = 0xC0;
        } else if (c < 0x10000) {
            continuation = 2;
            lead = 0xE0;
        } else if (c < 0x200000) {
            continuation = 3;
            lead = 0xF0;
        } else if (c < 0x4000000) {
            continuation = 4;
            lead = 0xF8;
        } else {
            continuation = 5;
            lead = 0xFC;
        }
        result += static_cast<char>(lead | (c >> (6 * continuation)));
        for (int k = continuation - 1; k >= 0; --k) {
            result += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
        }
    }
    return result;
}

int UnicodeString::toInt() const
{
    std::string const text = toUtf8();
    // strtoll skips leading blanks and stops at the first non-digit, so " 42x" gives 42 and text
    // with no leading number gives 0. The 64-bit result is then held within the range of int.
    long long const value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float UnicodeString::toFloat() const
{
    // Read with from_chars rather than strtof: the C library's reader follows
    // the numeric locale, so under a German or French locale "1.5" would read
    // as 1, and it also takes "inf", "nan" and hexadecimal numbers, which no
    // service or person means.
    std::string const text = toUtf8();
    char const* position = text.c_str();
    char const* const end = position + text.size();
    // Blanks and a sign are taken off by hand because from_chars accepts neither leading blanks
    // nor a plus sign.
    while (position < end && isBlank(*position)) {
        ++position;
    }
    bool negative = false;
    if (position < end && (*position == '+' || *position == '-')) {
        negative = *position == '-';
        ++position;
    }
    // Only a digit, or a point before a digit, starts a number.
    bool const digitFirst = position < end && std::isdigit(static_cast<unsigned char>(*position));
    // ".5" starts a number, while "." alone or ".x" gives 0.
    bool const pointFirst =
        position + 1 < end && *position == '.' && std::isdigit(static_cast<unsigned char>(position[1]));
    if (!digitFirst && !pointFirst) {
        return 0.0f;
    }
    double wide = 0.0;
    // The general format takes both "1.5" and "1.5e3"; with the sign already removed, " -1.5e3"
    // ends as -1500.
    auto const [last, error] = std::from_chars(position, end, wide, std::chars_format::general);
    float value = 0.0f;
    if (error == std::errc::result_out_of_range) {
        // Beyond even a double: a negative exponent, or only zeros before the
        // point and no exponent, mean too small; anything else too large.
        char const* const exponent =
            std::find_if(position, last, [](char c) { return c == 'e' || c == 'E'; });
        bool const zeroWhole =
            std::all_of(position, std::find(position, exponent, '.'), [](char c) { return c == '0'; });
        // With no exponent, exponent equals last and the whole part decides, so "0.000…" with
        // enough zeros is tiny. "1e999" has '9' after the exponent, so it gives the largest float.
        bool const tiny = exponent + 1 < last ? exponent[1] == '-' : zeroWhole;
        value = tiny ? 0.0f : std::numeric_limits<float>::max();
    } else if (error != std::errc()) {
        return 0.0f;
    } else {
        // Too large for a float gives the largest one, never infinity.
        value = static_cast<float>(std::min(wide, double(std::numeric_limits<float>::max())));
    }
    // The sign is put back last, so "-1e999" gives minus the largest float.
    return negative ? -value : value;
}

UnicodeString UnicodeString::hex(unsigned long long value)
{
    std::ostringstream stream;
    // Lower-case digits and no prefix: 255 gives "ff".
    stream << std::hex << value;
    return UnicodeString(stream.str());
}

template <typename Lookup>
UnicodeString UnicodeString::substitute(std::size_t reserve, Lookup const& appendValue) const
{
    UnicodeString result;
    result.reserve(reserve);
    std::size_t i = 0;
    while (i < size()) {
        char32_t const c = (*this)[i];
        // A backslash makes the next code point literal, so "\{x}" yields "{x}" rather than a
        // lookup.
        if (c == U'\\') {
            // A trailing backslash has nothing to escape and is dropped.
            if (i + 1 < size()) {
                result.push_back((*this)[i + 1]);
            }
            i += 2;
        } else if (c == U'{') {
            // The key runs to the next "}". A "{" that is never closed takes the rest of the text
            // as its key, and i then passes the end, which ends the loop.
            std::size_t close = std::u32string::find(U'}', i + 1);
            if (close == npos) {
                close = size();
            }
            // Both callers add nothing for an unknown key, so "a{x}b" with no x gives "ab".
            appendValue(result, UnicodeString(std::u32string::substr(i + 1, close - i - 1)));
            i = close + 1;
        } else {
            result.push_back(c);
            ++i;
        }
    }
    return result;
}

UnicodeString UnicodeString::format(std::vector<UnicodeString> const& arguments) const
{
    // Reserves a guess at the result's length: the template plus every argument.
    std::size_t reserve = size();
    for (auto const& argument : arguments) {
        reserve += argument.size();
    }
    return substitute(reserve, [&](UnicodeString& result, UnicodeString const& key) {
        // The key is read with toInt, so "{0}-{1}" with the arguments x and y gives "x-y"; an
        // index outside the list adds nothing.
        int const index = key.toInt();
        if (index >= 0 && static_cast<std::size_t>(index) < arguments.size()) {
            result += arguments[static_cast<std::size_t>(index)];
        }
    });
}

UnicodeString UnicodeString::formatMap(std::map<UnicodeString, UnicodeString> const& values) const
{
    std::size_t reserve = size();
    for (auto const& entry : values) {
        reserve += entry.second.size();
    }
    return substitute(reserve, [&](UnicodeString& result, UnicodeString const& key) {
        // Keys match exactly, code point by code point, through operator<.
        auto const found = values.find(key);
        if (found != values.end()) {
            result += found->second;
        }
    });
}

UnicodeString UnicodeString::formatMap(std::map<std::string, Variant> const& values) const
{
    // The length of a Variant's text is unknown up front, so only the template's size is reserved.
    return substitute(size(), [&](UnicodeString& result, UnicodeString const& key) {
        auto const found = values.find(key.toUtf8());
        if (found == values.end()) {
            return;
        }
        Variant const& value = found->second;
        if (value.isString()) {
            result += UnicodeString(value.getString());
        } else if (value.isInt()) {
            result += UnicodeString(value.getInt());
        } else if (value.isDouble()) {
            // A double shows with two decimals after passing through float: 3.14159 gives "3.14".
            result += UnicodeString(static_cast<float>(value.getDouble()), 2);
        } else {
            result += UnicodeString("[none]");
        }
    });
}

UnicodeString UnicodeString::substr(int start, int end) const
{
    // Counted in 64 bits: indices near the ends of int would overflow when
    // the length or the start is added.
    long long const length = length32();
    long long first = start;
    long long last = end;
    // Negative indices count from the end: on "hello", substr(-3, -1) gives first 2 and last 4, so
    // "ll".
    if (first < 0) {
        first += length;
    }
    if (last < 0) {
        last += length;
    }
    if (first < 0) {
        last += first;
        first = 0;
    }
    // An end past the text is cut to its length; an empty or reversed range gives an empty string.
    last = std::min(last, length);
    if (last <= first) {
        return UnicodeString();
    }
    return UnicodeString(
        std::u32string::substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

bool UnicodeString::matchesAt(UnicodeString const& sub, int position) const
{
    // A negative position, as endswith passes for a suffix longer than the text, never matches.
    return position >= 0 && position + sub.length32() <= length32() &&
           std::u32string::compare(static_cast<std::size_t>(position), sub.size(), sub) == 0;
}

int UnicodeString::find(UnicodeString const& sub, int start) const
{
    start = std::max(start, 0);
    // An empty sub is never found. The length check also turns away a start past the end, where
    // length32() - start goes negative.
    if (sub.empty() || sub.length32() > length32() - start) {
        return -1;
    }
    std::size_t const found = std::u32string::find(sub, static_cast<std::size_t>(start));
    return found == npos ? -1 : static_cast<int>(found);
}

int UnicodeString::rfind(UnicodeString const& sub, int start) const
{
    start = std::max(start, 0);
    if (sub.length32() > length32() - start) {
        return -1;
    }
    if (sub.empty()) {
        return length32();
    }
    // Searches back from the end of the whole text and rejects the last match if it lies before
    // start: "abcabc".rfind("bc", 2) gives 4.
    std::size_t const found = std::u32string::rfind(sub);
    return (found == npos || static_cast<int>(found) < start) ? -1 : static_cast<int>(found);
}

int UnicodeString::count(UnicodeString const& sub) const
{
    if (sub.empty()) {
        // An empty sub counts once per gap, so the result is the length plus one.
        return length32() + 1;
    }
    int occurrences = 0;
    // Every start position is tried, so overlapping matches all count: "aaa" holds "aa" twice.
    for (int i = 0; i + sub.length32() <= length32(); ++i) {
        if (matchesAt(sub, i)) {
            ++occurrences;
        }
    }
    return occurrences;
}

bool UnicodeString::startswith(UnicodeString const& prefix) const
{
    return matchesAt(prefix, 0);
}

bool UnicodeString::endswith(UnicodeString const& suffix) const
{
    return matchesAt(suffix, length32() - suffix.length32());
}

std::vector<UnicodeString> UnicodeString::split(UnicodeString const& separator, int maxsplit) const
{
    std::vector<UnicodeString> parts;
    // An empty separator splits on single spaces and drops the empty parts, so "a  b " gives "a"
    // and "b".
    if (separator.empty()) {
        for (auto& part : split(UnicodeString(" "), maxsplit)) {
            if (!part.empty()) {
                parts.push_back(std::move(part));
            }
        }
        return parts;
    }
    int position = 0;
    // A negative maxsplit has no limit, and 0 keeps the text whole. The loop also stops once
    // position reaches the end, so "a,b," gives "a" and "b" with no empty last part, while "a,,b"
    // keeps the empty middle one.
    while (maxsplit != 0 && position < length32()) {
        int const found = find(separator, position);
        if (found < 0) {
            break;
        }
        parts.push_back(substr(position, found));
        position = found + separator.length32();
        if (maxsplit > 0) {
            --maxsplit;
        }
    }
    // The rest after the last split becomes the final part; an empty text gives no parts at all.
    if (position < length32()) {
        parts.push_back(substr(position, length32()));
    }
    return parts;
}

UnicodeString UnicodeString::join(std::vector<UnicodeString> const& parts) const
{
    UnicodeString result;
    // The string itself is the separator, placed between parts only: "-" joining x, y and z gives
    // "x-y-z".
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            result += *this;
        }
        result += parts[i];
    }
    return result;
}

UnicodeString UnicodeString::replace(UnicodeString const& old, UnicodeString const& replacement,
                                     int count) const
{
    // An empty pattern leaves the text unchanged.
    if (old.empty()) {
        return *this;
    }
    UnicodeString result;
    int position = 0;
    // A negative count replaces every occurrence. The search resumes after each match, so "aaa"
    // has "aa" replaced once and keeps its last "a".
    while (count != 0) {
        int const found = find(old, position);
        if (found < 0) {
            break;
        }
        result += substr(position, found);
        result += replacement;
        position = found + old.length32();
        if (count > 0) {
            --count;
        }
    }
    result += substr(position, length32());
    return result;
}

UnicodeString UnicodeString::strip(UnicodeString const& chars) const
{
    // chars is a set of code points taken off either end; an empty set strips nothing, not even
    // whitespace.
    return lstrip(chars).rstrip(chars);
}

UnicodeString UnicodeString::lstrip(UnicodeString const& chars) const
{
    if (chars.empty()) {
        return *this;
    }
    std::size_t const first = find_first_not_of(chars);
    // A text made only of those code points strips to empty.
    return first == npos ? UnicodeString() : substr(static_cast<int>(first), length32());
}

UnicodeString UnicodeString::rstrip(UnicodeString const& chars) const
{
    if (chars.empty()) {
        return *this;
    }
    std::size_t const last = find_last_not_of(chars);
    return last == npos ? UnicodeString() : substr(0, static_cast<int>(last) + 1);
}

UnicodeString UnicodeString::upper() const
{
    UnicodeString result(*this);
    std::transform(result.begin(), result.end(), result.begin(), toUpperCodePoint);
    return result;
}

UnicodeString UnicodeString::lower() const
{
    UnicodeString result(*this);
    std::transform(result.begin(), result.end(), result.begin(), toLowerCodePoint);
    return result;
}

UnicodeString UnicodeString::swapcase() const
{
    UnicodeString result(*this);
    for (char32_t& c : result) {
        // A code point of neither case, such as a digit, is kept as it is.
        if (isUpperCodePoint(c)) {
            c = toLowerCodePoint(c);
        } else if (isLowerCodePoint(c)) {
            c = toUpperCodePoint(c);
        }
    }
    return result;
}

UnicodeString UnicodeString::capitalize() const
{
    // Lowered first, so "hELLO" gives "Hello".
    UnicodeString result = lower();
    if (!result.empty()) {
        result[0] = toUpperCodePoint(result[0]);
    }
    return result;
}

UnicodeString UnicodeString::title() const
{
    UnicodeString result(*this);
    bool previousIsLetter = false;
    for (char32_t& c : result) {
        bool const letter = isAlphaCodePoint(c);
        if (letter) {
            // A letter after a letter is lowered and any other letter raised: "hello world's"
            // gives "Hello World'S", since the apostrophe ends the run of letters.
            c = previousIsLetter ? toLowerCodePoint(c) : toUpperCodePoint(c);
        }
        previousIsLetter = letter;
    }
    return result;
}

UnicodeString UnicodeString::center(int width, char fill) const
{
    int const padding = paddingTo(width, length32());
    if (padding <= 0) {
        return *this;
    }
    // The smaller half goes left: "ab" centred in 5 with '*' gives "*ab**".
    int const left = padding / 2;
    UnicodeString result(UnicodeString(fill) * left);
    result += *this;
    result += UnicodeString(fill) * (padding - left);
    return result;
}

UnicodeString UnicodeString::ljust(int width, char fill) const
{
    // A width at or below the length adds nothing.
    return *this + UnicodeString(fill) * paddingTo(width, length32());
}

UnicodeString UnicodeString::rjust(int width, char fill) const
{
    return UnicodeString(fill) * paddingTo(width, length32()) + *this;
}

UnicodeString UnicodeString::zfill(int width) const
{
    int const padding = paddingTo(width, length32());
    if (padding <= 0) {
        return *this;
    }
    UnicodeString const zeros = UnicodeString('0') * padding;
    // A leading sign stays in front of the zeros: "-42" filled to width 5 gives "-0042".
    if (!empty() && (front() == U'-' || front() == U'+')) {
        return substr(0, 1) + zeros + substr(1, length32());
    }
    return zeros + *this;
}

UnicodeString UnicodeString::expandtabs(int tabsize) const
{
    UnicodeString result;
    int column = 0;
    for (char32_t c : *this) {
        if (c == U'\t') {
            // A tab size below 1 has no tab stops: the tab simply goes.
            if (tabsize > 0) {
                // Blanks fill up to the next multiple of tabsize: "ab\tc" with tabsize 4 puts two
                // blanks after column 2.
                int const blanks = tabsize - column % tabsize;
                result.append(static_cast<std::size_t>(blanks), U' ');
                column += blanks;
            }
        } else {
            result.push_back(c);
            // A line feed or a carriage return starts a new line, so the column counts from 0
            // again.
            column = (c == U'\n' || c == U'\r') ? 0 : column + 1;
        }
    }
    return result;
}

UnicodeString UnicodeString::operator*(int times) const
{
    UnicodeString result;
    // Zero or a negative count gives an empty string.
    if (times < 1) {
        return result;
    }
    result.reserve(size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        result += *this;
    }
    return result;
}

bool UnicodeString::isalnum() const
{
    return allOf(*this, [](char32_t c) { return std::iswalnum(static_cast<wint_t>(c)) != 0; });
}

bool UnicodeString::isalpha() const
{
    return allOf(*this, isAlphaCodePoint);
}

bool UnicodeString::isdigit() const
{
    return allOf(*this, [](char32_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; });
}

bool UnicodeString::isspace() const
{
    return allOf(*this, [](char32_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
}

bool UnicodeString::islower() const
{
    return allCasedExceptLineFeeds(*this, isLowerCodePoint);
}

bool UnicodeString::isupper() const
{
    return allCasedExceptLineFeeds(*this, isUpperCodePoint);
}

bool UnicodeString::istitle() const
{
    bool seen = false;
    bool previousIsLetter = false;
    for (char32_t c : *this) {
        // A line feed ends a word and is skipped. A letter after a non-letter must be upper case
        // and one after a letter lower case, so "Hello World" passes and "HeLLo" fails; a text of
        // only line feeds gives false.
        if (c == U'\n') {
            previousIsLetter = false;
            continue;
        }
        seen = true;
        bool const letter = isAlphaCodePoint(c);
        if (letter && (previousIsLetter ? !isLowerCodePoint(c) : !isUpperCodePoint(c))) {
            return false;
        }
        previousIsLetter = letter;
    }
    return seen;
}

UnicodeString& UnicodeString::operator+=(UnicodeString const& other)
{
    append(other);
    return *this;
}

UnicodeString operator+(UnicodeString const& a, UnicodeString const& b)
{
    UnicodeString result;
    // Reserved up front so the two appends allocate once.
    result.reserve(a.size() + b.size());
    result += a;
    result += b;
    return result;
}

bool operator==(UnicodeString const& a, UnicodeString const& b)
{
    return static_cast<std::u32string const&>(a) == static_cast<std::u32string const&>(b);
}

bool operator!=(UnicodeString const& a, UnicodeString const& b)
{
    return !(a == b);
}

bool operator<(UnicodeString const& a, UnicodeString const& b)
{
    // Orders by code point value, which gives the ordering the std::map keys of formatMap rely on.
    return static_cast<std::u32string const&>(a) < static_cast<std::u32string const&>(b);
}
