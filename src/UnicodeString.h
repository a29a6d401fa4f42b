#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class Variant;

// Text as 32-bit code points. Built from the UTF-8 of literals, catalogues and
// the bus, and encoded back to UTF-8 wherever it leaves the program. All the
// ordinary string operations are those of std::u32string; the methods below
// return new texts and leave this one unchanged. Indices count code points.
class UnicodeString : public std::u32string
{
public:
    UnicodeString() = default;
    // Decodes UTF-8 up to the terminating NUL.
    UnicodeString(char const* utf8);
    // Decodes UTF-8 up to the first NUL of the string.
    UnicodeString(std::string const& utf8);
    UnicodeString(std::u32string const& codePoints);
    UnicodeString(std::u32string&& codePoints);
    // Each of the count bytes becomes one code point of the same value (no decoding).
    UnicodeString(char const* bytes, std::size_t count);
    // One code point of the byte's value.
    explicit UnicodeString(char byte);
    // The decimal form.
    explicit UnicodeString(int value);
    explicit UnicodeString(unsigned int value);
    explicit UnicodeString(long value);
    explicit UnicodeString(unsigned long value);
    explicit UnicodeString(long long value);
    explicit UnicodeString(unsigned long long value);
    // Fixed-point form. A negative precision keeps six decimals. A width above
    // 0 shows the sign and pads to width with fill; a fill other than a blank
    // goes between the sign and the digits (5, 0, 3, '0' gives "+05").
    UnicodeString(float value, int precision, int width = 0, char fill = ' ');

    std::string toUtf8() const;
    explicit operator std::string() const { return toUtf8(); }
    int toInt() const;
    float toFloat() const;
    static UnicodeString hex(unsigned long long value);

    // Positional substitution of "{0}", "{1}", ...; a backslash escapes the next code point.
    UnicodeString format(std::vector<UnicodeString> const& arguments) const;
    // Named substitution of "{name}"; a missing name drops its placeholder.
    UnicodeString formatMap(std::map<UnicodeString, UnicodeString> const& values) const;
    // Named substitution with typed values: strings as they are, integers in
    // decimal, doubles with two decimals, anything else as "[none]".
    UnicodeString formatMap(std::map<std::string, Variant> const& values) const;

    // Code points from start up to, not including, end; negative indices count from the end.
    UnicodeString substr(int start, int end) const;
    int find(UnicodeString const& sub, int start = 0) const;
    int rfind(UnicodeString const& sub, int start = 0) const;
    int count(UnicodeString const& sub) const;
    bool startswith(UnicodeString const& prefix) const;
    bool endswith(UnicodeString const& suffix) const;
    // An empty separator splits on blanks and drops empty parts; a negative
    // maxsplit means no limit.
    std::vector<UnicodeString> split(UnicodeString const& separator = UnicodeString(),
                                     int maxsplit = -1) const;
    UnicodeString join(std::vector<UnicodeString> const& parts) const;
    // Replaces at most count occurrences, left to right; a negative count replaces all.
    UnicodeString replace(UnicodeString const& old, UnicodeString const& replacement, int count = -1) const;
    UnicodeString strip(UnicodeString const& chars = " \t\n\r\v\f") const;
    UnicodeString lstrip(UnicodeString const& chars = " \t\n\r\v\f") const;
    UnicodeString rstrip(UnicodeString const& chars = " \t\n\r\v\f") const;

    UnicodeString upper() const;
    UnicodeString lower() const;
    UnicodeString swapcase() const;
    UnicodeString capitalize() const;
    UnicodeString title() const;

    UnicodeString center(int width, char fill = ' ') const;
    UnicodeString ljust(int width, char fill = ' ') const;
    UnicodeString rjust(int width, char fill = ' ') const;
    UnicodeString zfill(int width) const;
    UnicodeString expandtabs(int tabsize = 8) const;
    UnicodeString operator*(int times) const;

    bool isalnum() const;
    bool isalpha() const;
    bool isdigit() const;
    bool isspace() const;
    bool islower() const;
    bool isupper() const;
    bool istitle() const;

    using std::u32string::operator+=;
    UnicodeString& operator+=(UnicodeString const& other);

private:
    int length32() const { return static_cast<int>(size()); }
    void decodeUtf8(char const* bytes, std::size_t length);
    bool matchesAt(UnicodeString const& sub, int position) const;
    template <typename Lookup>
    UnicodeString substitute(std::size_t reserve, Lookup const& appendValue) const;
};

UnicodeString operator+(UnicodeString const& a, UnicodeString const& b);
bool operator==(UnicodeString const& a, UnicodeString const& b);
bool operator!=(UnicodeString const& a, UnicodeString const& b);
bool operator<(UnicodeString const& a, UnicodeString const& b);
