/*
 * Checks one translated text against the place that shows it and returns one sentence per fault.
 * Missing glyphs are collected first. Then the room is worked out, placeholders are replaced by
 * sample digits, and the text is split into pages at the form-feed mark. Each page is judged by
 * the rule of the place's kind. Every measurement comes from GuiTextImage: a text wraps when its
 * height at a width exceeds its height at unlimited width.
 */
#include "TextFit.h"

#include "Gui/GuiFont.h"
#include "Gui/GuiTextImage.h"
#include "Menus/Components/MultiPageInfoScreen.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

constexpr char32_t LINE_BREAK = U'\n';
constexpr int UNLIMITED = std::numeric_limits<int>::max();
// From here on the scripts write without blanks (CJK and after), and a line
// may break between any two characters.
constexpr char32_t FIRST_IDEOGRAPHIC = 0x2E80;

// Every "{name}" replaced by a sample value, as substitution reads them.
UnicodeString withSamples(UnicodeString const& text)
{
    // With PLACEHOLDER_DIGITS at 4, each placeholder becomes "0000", so the room needed is counted
    // for a four-digit value.
    UnicodeString const sample = UnicodeString(std::string(TextFit::PLACEHOLDER_DIGITS, '0'));
    UnicodeString result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash copies the next character as it is, so "\{" stays text and does not open a
        // placeholder; a trailing backslash is kept as itself.
        if (text[i] == U'\\' && i + 1 < text.size()) {
            result += text[++i];
        } else if (text[i] == U'{') {
            // With no closing brace, end is text.end(), i becomes size() and the loop stops, yet a
            // sample is still appended: "{n" gives "0000".
            auto const end = std::find(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), U'}');
            i = static_cast<std::size_t>(end - text.begin());
            result += sample;
        } else {
            result += text[i];
        }
    }
    return result;
}

int height(UnicodeString const& text, int width, GuiFontFactory::Size size)
{
    return GuiTextImage(text, width, GuiTextImage::LEFT, size).getHeight();
}

// Whether the panel's layout breaks the text into more lines at this width.
bool wraps(UnicodeString const& text, int width, GuiFontFactory::Size size)
{
    // At UNLIMITED width the only line breaks are explicit ones, so extra height means the layout
    // broke a line.
    return height(text, width, size) > height(text, UNLIMITED, size);
}

std::string pixels(UnicodeString const& text, GuiFontFactory::Size size)
{
    return std::to_string(GuiTextImage(text, UNLIMITED, GuiTextImage::LEFT, size).getWidth()) + " px";
}

std::string quoted(UnicodeString const& text)
{
    return "\"" + text.toUtf8() + "\"";
}

// The runs of characters that the layout keeps on one line: it breaks at
// blanks, colons and line ends, and ideographs stand alone.
std::vector<UnicodeString> words(UnicodeString const& text)
{
    // Starts with one empty run; adjacent separators leave empty runs between them.
    std::vector<UnicodeString> result(1);
    for (char32_t const character : text) {
        if (character == U' ' || character == U':' || character == LINE_BREAK) {
            result.emplace_back();
        } else if (character >= FIRST_IDEOGRAPHIC) {
            // The ideograph gets a run of its own, and the empty run after it keeps it apart from
            // the next character.
            result.emplace_back(std::u32string(1, character));
            result.emplace_back();
        } else {
            result.back() += character;
        }
    }
    return result;
}

void checkGlyphs(UnicodeString const& text, GuiFontFactory::Size size, std::vector<std::string>& faults)
{
    GuiFont* font = GuiFontFactory::getFont(size);
    std::set<char32_t> missing;
    for (char32_t const character : text) {
        GuiGlyph const* glyph =
            font == nullptr ? nullptr : font->getGlyph(static_cast<unsigned int>(character));
        // Line ends are skipped; a glyph with zero advance and zero width counts as missing, and a
        // null font makes every character missing. The set reports each character once.
        if (character != LINE_BREAK &&
            (glyph == nullptr || (glyph->getAdvance() == 0 && glyph->getWidth() == 0))) {
            missing.insert(character);
        }
    }
    if (!missing.empty()) {
        faults.push_back("the font of size " + std::to_string(size) + " lacks " +
                         quoted(std::u32string(missing.begin(), missing.end())));
    }
}

} // namespace

std::vector<std::string> TextFit::check(UnicodeString const& text, TextPlace const& place)
{
    std::vector<std::string> faults;
    checkGlyphs(text, place.size, faults);
    int width = place.width;
    // Example: "Current value" has 13 characters, so with a char spacing of 6 the room is 78 px; a
    // null font gives 0.
    if (place.widthOfText != nullptr) {
        GuiFont* font = GuiFontFactory::getFont(place.size);
        width = static_cast<int>(UnicodeString(place.widthOfText).size()) *
                (font == nullptr ? 0 : font->getCharSpacing());
    }
    std::string const room = std::to_string(width) + " px";
    for (UnicodeString const& page : withSamples(text).split(MultiPageInfoScreen::form_feed)) {
        switch (place.kind) {
        case TextPlace::LINE:
            // Explicit line ends are reported first; only a page without them is measured.
            if (auto const lineEnds = std::count(page.begin(), page.end(), LINE_BREAK); lineEnds > 0) {
                faults.push_back(quoted(page) + " has " + std::to_string(lineEnds + 1) + " lines; the " +
                                 place.widget + " shows one");
            } else if (wraps(page, width, place.size)) {
                faults.push_back(quoted(page) + " is " + pixels(page, place.size) + " wide; the " +
                                 place.widget + " has " + room);
            }
            break;
        case TextPlace::WRAP:
            // Each run is measured alone, so only a run wider than a line is reported.
            for (UnicodeString const& word : words(page)) {
                if (wraps(word, width, place.size)) {
                    faults.push_back("the word " + quoted(word) + " is " + pixels(word, place.size) +
                                     " wide and is cut; a line of the " + place.widget + " has " + room);
                }
            }
            break;
        case TextPlace::SCROLL:
            // A scrolling line never fails for size; only glyph faults apply to it.
            break;
        case TextPlace::BOX:
            // The wrapped height is compared with the place's fixed height, such as 24 px for the
            // tuning description.
            if (int const high = height(page, width, place.size); high > place.height) {
                faults.push_back(quoted(page) + " is " + std::to_string(high) + " px high wrapped to " +
                                 room + "; the " + place.widget + " has " + std::to_string(place.height) +
                                 " px");
            }
            break;
        }
    }
    return faults;
}
