#pragma once

#include "Gui/GuiGlyph.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

// One bitmap font file, opened through FreeType for the life of the process.
// Glyphs are converted on first use and kept.
class GuiFont
{
public:
    // Opens the font; a font that cannot be opened prints why and then has
    // only empty glyphs.
    explicit GuiFont(std::string const& path);
    GuiFont(GuiFont const&) = delete;
    GuiFont& operator=(GuiFont const&) = delete;
    ~GuiFont();

    // The glyph of a code point; an empty glyph for one the font lacks. The
    // glyph lives as long as the font.
    GuiGlyph const* getGlyph(unsigned int codePoint);
    // Pixels from one baseline to the next.
    int getLineSpacing() const;
    // The widest advance of the font, in pixels.
    int getCharSpacing() const;

private:
    struct FreeType;

    std::unique_ptr<GuiGlyph> convertGlyph(unsigned int codePoint) const;

    // Most text is Latin, so the first code points have their own table.
    static constexpr unsigned int DIRECT_GLYPHS = 256;
    std::array<std::unique_ptr<GuiGlyph>, DIRECT_GLYPHS> m_direct_glyphs;
    std::unordered_map<unsigned int, std::unique_ptr<GuiGlyph>> m_glyphs;
    std::unique_ptr<FreeType> m_free_type;
};
