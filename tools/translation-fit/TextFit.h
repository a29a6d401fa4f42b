#pragma once

#include "TextPlace.h"
#include "UnicodeString.h"

#include <string>
#include <vector>

// Lays a text out as the panel does (its fonts, its wrapping) in the place
// that shows it, page by page at the "#pb#" marks, and tells what keeps it
// from fitting. The fonts of the language must be registered.
class TextFit
{
public:
    // A placeholder is measured as a value of this many digits.
    static constexpr int PLACEHOLDER_DIGITS = 4;

    // One sentence per fault; empty when the text fits.
    static std::vector<std::string> check(UnicodeString const& text, TextPlace const& place);
};
