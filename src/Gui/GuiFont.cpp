/*
 * Loads one font file with FreeType and turns its glyphs into masks of one byte per pixel, 0 or
 * 255, cached per code point. The constructor sets up the library, the face, the Unicode map and a
 * pixel size; a step that fails is printed and stops the rest, and the getters then use fixed
 * fallbacks. Sizes from FreeType are rounded up to whole pixels.
 */
#include "Gui/GuiFont.h"

#include "Platform.h"

#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

struct GuiFont::FreeType
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

constexpr int PIXELS_WITHOUT_FIXED_SIZE = 8;
constexpr int LINE_SPACING_WITHOUT_FACE = 12;

// FreeType measures in 1/64 pixel; a partial pixel counts as a whole one, on
// either side of zero.
int ceilPixels(FT_Pos value)
{
    // 65 becomes (65 + 63) / 64 = 2 and -65 becomes -(65 / 64) = -1, the ceiling in both cases.
    return static_cast<int>(value >= 0 ? (value + 63) / 64 : -(-value / 64));
}

} // namespace

GuiFont::GuiFont(std::string const& path) : m_free_type(std::make_unique<FreeType>())
{
    if (FT_Init_FreeType(&m_free_type->library) != 0) {
        // Cleared so that the destructor does not release a library that was never created.
        m_free_type->library = nullptr;
        std::printf("Failed to initialize FreeType\n");
        return;
    }
    if (FT_New_Face(m_free_type->library, Platform::hostPath(path).c_str(), 0, &m_free_type->face) != 0) {
        m_free_type->face = nullptr;
        std::printf("Failed to load font file: %s\n", path.c_str());
        return;
    }
    FT_Face const face = m_free_type->face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        std::printf("Failed to select unicode for: %s\n", path.c_str());
        return;
    }
    if (face->num_fixed_sizes < 1) {
        std::printf("No fixed size for font: %s, using 8 pixels\n", path.c_str());
        FT_Set_Pixel_Sizes(face, 0, PIXELS_WITHOUT_FIXED_SIZE);
    } else {
        // Selecting the strike itself also works for fonts whose nominal
        // size differs from their cell height, where asking for the height
        // in pixels would fail.
        FT_Select_Size(face, 0);
    }
}

GuiFont::~GuiFont()
{
    if (m_free_type->face != nullptr) {
        FT_Done_Face(m_free_type->face);
    }
    if (m_free_type->library != nullptr) {
        FT_Done_FreeType(m_free_type->library);
    }
}

GuiGlyph const* GuiFont::getGlyph(unsigned int codePoint)
{
    // A code point that fails stays cached as an empty glyph, so it is not
    // tried again.
    if (codePoint < DIRECT_GLYPHS) {
        std::unique_ptr<GuiGlyph>& glyph = m_direct_glyphs[codePoint];
        if (!glyph) {
            glyph = convertGlyph(codePoint);
        }
        return glyph.get();
    }
    // operator[] inserts an empty entry that the conversion below fills in; convertGlyph always
    // returns a glyph, so the entry is never empty again.
    std::unique_ptr<GuiGlyph>& glyph = m_glyphs[codePoint];
    if (!glyph) {
        glyph = convertGlyph(codePoint);
    }
    return glyph.get();
}

std::unique_ptr<GuiGlyph> GuiFont::convertGlyph(unsigned int codePoint) const
{
    auto glyph = std::make_unique<GuiGlyph>();
    FT_Face const face = m_free_type->face;
    if (face == nullptr) {
        return glyph;
    }
    FT_UInt const index = FT_Get_Char_Index(face, codePoint);
    // Index 0 means the font has no glyph for this code point; the result is an empty glyph
    // without metrics.
    if (index == 0) {
        return glyph;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_FORCE_AUTOHINT) != 0) {
        std::printf("Failed to FT_Load_Char: %d\n", static_cast<int>(codePoint));
        return glyph;
    }
    FT_Glyph outline = nullptr;
    if (FT_Get_Glyph(face->glyph, &outline) != 0) {
        std::printf("Failed to FT_Get_Glyph: %d\n", static_cast<int>(codePoint));
        return glyph;
    }
    // With its last argument set, FT_Glyph_To_Bitmap replaces outline with the bitmap glyph, so
    // the single FT_Done_Glyph below frees whichever one is held. If rendering fails, the glyph
    // has no pixels but still gets its metrics.
    if (FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        FT_Bitmap const& bitmap = reinterpret_cast<FT_BitmapGlyph>(outline)->bitmap;
        glyph->reshape(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        unsigned char* pixel = glyph->getBuffer();
        bool const mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        bool const grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            // pitch is the number of bytes per stored row, which can exceed what the width needs.
            unsigned char const* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            // In a mono row column 10 is bit 7 - 2 = 5 of byte 1; in a grey row a level of 128 is
            // set and 127 is not.
            for (unsigned int column = 0; column < bitmap.width; ++column) {
                // Bitmap fonts come as one bit per pixel, most significant bit
                // leftmost; a scalable font renders as grey levels.
                bool const set = (mono && ((source[column / 8] >> (7 - column % 8)) & 1) != 0) ||
                                 (grey && source[column] >= 128);
                *pixel++ = set ? 255 : 0;
            }
        }
    }
    FT_Glyph_Metrics const& metrics = face->glyph->metrics;
    // horiBearingY is the height from the baseline up to the top of the glyph and is passed
    // negated.
    glyph->setMetrics(ceilPixels(metrics.horiAdvance), ceilPixels(metrics.horiBearingX),
                      -ceilPixels(metrics.horiBearingY));
    FT_Done_Glyph(outline);
    return glyph;
}

int GuiFont::getLineSpacing() const
{
    FT_Face const face = m_free_type->face;
    if (face == nullptr) {
        return LINE_SPACING_WITHOUT_FACE;
    }
    if (face->size != nullptr && face->size->metrics.height != 0) {
        return ceilPixels(face->size->metrics.height);
    }
    if (face->num_fixed_sizes > 0) {
        // The height of a bitmap strike is already given in whole pixels.
        return face->available_sizes[0].height;
    }
    return LINE_SPACING_WITHOUT_FACE;
}

int GuiFont::getCharSpacing() const
{
    FT_Face const face = m_free_type->face;
    if (face == nullptr || face->size == nullptr) {
        return 0;
    }
    // max_advance is the widest advance of any glyph in the face at its current size.
    return ceilPixels(face->size->metrics.max_advance);
}
