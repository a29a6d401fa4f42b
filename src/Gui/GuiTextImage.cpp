#include "Gui/GuiTextImage.h"

#include "Gui/GuiFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char32_t LINE_BREAK = U'\n';

bool isBreakPoint(char32_t character)
{
    return character == U' ' || character == U':';
}

// Where the lines break, and the smallest offsets of all glyphs, which tell
// how far the ink reaches left of the pen and above the first baseline.
struct Wrapping
{
    UnicodeString text;
    int smallestXoffset = 0;
    int smallestYoffset = 0;
};

Wrapping wrap(UnicodeString const& text, int maxWidth, GuiFont& font)
{
    Wrapping result{text};
    UnicodeString& wrapped = result.text;
    int lineWidth = 0;
    bool lineHasBreakPoint = false;
    std::size_t lastBreakPoint = 0;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        char32_t const character = wrapped[i];
        if (character == LINE_BREAK) {
            lineWidth = 0;
            lineHasBreakPoint = false;
            continue;
        }
        if (isBreakPoint(character)) {
            lastBreakPoint = i;
            lineHasBreakPoint = true;
        }
        GuiGlyph const* glyph = font.getGlyph(static_cast<unsigned int>(character));
        lineWidth += glyph->getAdvance();
        result.smallestXoffset = std::min(result.smallestXoffset, glyph->getXoffset());
        result.smallestYoffset = std::min(result.smallestYoffset, glyph->getYoffset());
        if (lineWidth <= maxWidth) {
            continue;
        }
        if (lineHasBreakPoint) {
            // The line ends at its last blank or colon, which is dropped; what
            // followed it is measured again on the next line.
            wrapped[lastBreakPoint] = LINE_BREAK;
            i = lastBreakPoint;
        } else {
            // A word longer than the line is cut before this character; a
            // line keeps at least one character.
            std::size_t position = i;
            if (i == 0 || wrapped[i - 1] == LINE_BREAK) {
                ++position;
            }
            if (position < wrapped.size()) {
                wrapped.insert(wrapped.begin() + static_cast<std::ptrdiff_t>(position), LINE_BREAK);
            }
            i = position;
        }
        lineWidth = 0;
        lineHasBreakPoint = false;
    }
    return result;
}

// The text broken into lines, each line's width and the image's size.
struct Layout
{
    Wrapping wrapping;
    std::vector<int> lineWidths;
    int width = 0;
    int height = 0;
};

Layout layOut(UnicodeString const& text, int maxWidth, GuiFont& font)
{
    Layout layout;
    layout.wrapping = wrap(text, maxWidth, font);
    int const left = -layout.wrapping.smallestXoffset;
    int const top = -layout.wrapping.smallestYoffset;
    int const lineSpacing = font.getLineSpacing();

    // Each line's width is the right edge of its ink, the image as wide as
    // the widest line and as high as the lowest ink.
    int x = 0;
    int y = 0;
    int lineWidth = 0;
    for (char32_t const character : layout.wrapping.text) {
        if (character == LINE_BREAK) {
            layout.lineWidths.push_back(lineWidth);
            lineWidth = 0;
            x = 0;
            y += lineSpacing;
            continue;
        }
        GuiGlyph const* glyph = font.getGlyph(static_cast<unsigned int>(character));
        lineWidth = std::max(lineWidth, x + left + glyph->getXoffset() + glyph->getWidth());
        layout.width = std::max(layout.width, lineWidth);
        layout.height = std::max(layout.height, y + top + glyph->getYoffset() + glyph->getHeight());
        x += glyph->getAdvance();
    }
    layout.lineWidths.push_back(lineWidth);
    return layout;
}

} // namespace

Rectangle GuiTextImage::measure(UnicodeString const& text, int maxWidth, GuiFontFactory::Size size)
{
    GuiFont* font = GuiFontFactory::getFont(size);
    if (font == nullptr || text.empty()) {
        return Rectangle(0, 0, 0, 0);
    }
    Layout const layout = layOut(text, maxWidth, *font);
    return Rectangle(0, 0, layout.width, layout.height);
}

GuiTextImage::GuiTextImage(UnicodeString const& text, int maxWidth, EAlign align, GuiFontFactory::Size size)
{
    GuiFont* font = GuiFontFactory::getFont(size);
    if (font == nullptr || text.empty()) {
        return;
    }
    Layout const layout = layOut(text, maxWidth, *font);
    Wrapping const& wrapping = layout.wrapping;
    std::vector<int> const& lineWidths = layout.lineWidths;
    int const imageWidth = layout.width;
    int const imageHeight = layout.height;
    int const left = -wrapping.smallestXoffset;
    int const top = -wrapping.smallestYoffset;
    int const lineSpacing = font->getLineSpacing();

    reshape(imageWidth, imageHeight);
    unsigned char* const pixels = getBuffer();
    if (pixels == nullptr) {
        return;
    }
    std::memset(pixels, 0, static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight));

    auto lineStart = [&](std::size_t line) {
        switch (align) {
        case CENTER:
            return (imageWidth - lineWidths[line]) / 2;
        case RIGHT:
            return imageWidth - lineWidths[line];
        default:
            return 0;
        }
    };
    std::size_t line = 0;
    int x = lineStart(line);
    int y = 0;
    for (char32_t const character : wrapping.text) {
        if (character == LINE_BREAK) {
            ++line;
            x = lineStart(line);
            y += lineSpacing;
            continue;
        }
        GuiGlyph const* glyph = font->getGlyph(static_cast<unsigned int>(character));
        unsigned char const* ink = glyph->getBuffer();
        int const glyphLeft = x + left + glyph->getXoffset();
        int const glyphTop = y + top + glyph->getYoffset();
        for (int row = 0; row < glyph->getHeight(); ++row) {
            int const targetY = glyphTop + row;
            for (int column = 0; column < glyph->getWidth(); ++column) {
                int const targetX = glyphLeft + column;
                // Only ink is copied, so a glyph reaching into its neighbour's
                // cell does not wipe out the neighbour's pixels.
                if (ink[row * glyph->getWidth() + column] != 0 && targetX >= 0 && targetX < imageWidth &&
                    targetY >= 0 && targetY < imageHeight) {
                    pixels[targetY * imageWidth + targetX] = 255;
                }
            }
        }
        x += glyph->getAdvance();
    }
}
