/*
 * Tests font selection and glyph loading. GuiFontFactory maps a language code to a table of
 * thirteen size-to-path entries under the font directory and registers that table. It then opens a
 * GuiFont the first time a size is requested, and sizes that name the same file share one font.
 * The GuiFont tests decode glyphs from the 6x10 font and compare them pixel by pixel as text art.
 * Missing glyphs and fonts that cannot be opened must give empty glyphs rather than failures.
 * Several tests capture stderr or stdout to check which files are reported as loaded or as failed.
 */
#include "Gui/GuiFont.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiFontFactory.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestEnvironment.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Every expected path is this directory prefix plus a file name, so the tests compare full paths
// rather than bare file names.
std::string const MISC = GuiFontFactory::FONT_DIRECTORY;

// The glyph as text art, one line per row after a first line break, '#' for ink.
std::string art(GuiGlyph const& glyph)
{
    // Starting with a line break lets the expected art be written as a raw string literal that
    // opens with a newline.
    std::string rows = "\n";
    for (int y = 0; y < glyph.getHeight(); ++y) {
        for (int x = 0; x < glyph.getWidth(); ++x) {
            // Only a value of exactly 255 counts as ink; any other level prints as '.', so a grey
            // pixel would make the comparison fail.
            rows += glyph.getBuffer()[y * glyph.getWidth() + x] == 255 ? '#' : '.';
        }
        rows += '\n';
    }
    return rows;
}

TEST(GuiFontFactoryTest, TheLanguageChoosesTheFontTable)
{
    // Each case pins one size of one language's table to its expected file; the empty language
    // covers the default table.
    struct Case
    {
        char const* language;
        GuiFontFactory::Size size;
        char const* file;
    } const cases[] = {
        {"", GuiFontFactory::SIZE_6, "4x6.pcf.gz"},
        {"", GuiFontFactory::SIZE_10, "6x10.pcf.gz"},
        {"en", GuiFontFactory::SIZE_13, "7x13.pcf.gz"},
        {"de", GuiFontFactory::SIZE_24, "12x24.pcf.gz"},
        {"ja", GuiFontFactory::SIZE_12, "wenquanyi_10pt.pcf.gz"},
        {"ja", GuiFontFactory::SIZE_16, "wenquanyi_11pt.pcf.gz"},
        {"zh-cn", GuiFontFactory::SIZE_18, "wenquanyi_12pt.pcf.gz"},
        {"zh-cn", GuiFontFactory::SIZE_24, "wenquanyi_12pt.pcf.gz"},
    };
    for (auto const& c : cases) {
        GuiFontFactory::FontPaths const paths = GuiFontFactory::createFontMap(c.language);
        // The table must hold 13 entries for every language, so a missing size shows up here even
        // when the checked size is right.
        EXPECT_EQ(paths.size(), 13u) << c.language;
        EXPECT_EQ(paths.at(c.size), MISC + c.file) << c.language << " size " << c.size;
    }
    // For both CJK languages every size from 6 to 10 must share the 9-point file, e.g. SIZE_6 and
    // SIZE_10 both give wenquanyi_9pt.pcf.gz.
    for (char const* language : {"ja", "zh-cn"}) {
        GuiFontFactory::FontPaths const paths = GuiFontFactory::createFontMap(language);
        for (int size = 6; size <= 10; ++size) {
            // The cast relies on the Size enumerators having the values 6 to 10, which are the
            // sizes being checked.
            EXPECT_EQ(paths.at(static_cast<GuiFontFactory::Size>(size)), MISC + "wenquanyi_9pt.pcf.gz")
                << language << " size " << size;
        }
    }
}

TEST(GuiFontFactoryTest, TheStartupTableFollowsThePrintersLanguage)
{
    // The private bus with a mock system service answering getLanguage with 'ja' lets getFontPaths
    // pick the Japanese table without the real service.
    PrivateBus bus;
    MockService system(DBusSystem::SERVICE);
    system.addMethodReturning(DBusSystem::PATH, "getLanguage", "", "s", "'ja'");
    EXPECT_EQ(GuiFontFactory::getFontPaths().at(GuiFontFactory::SIZE_10), MISC + "wenquanyi_9pt.pcf.gz");
    // Exactly one getLanguage call, with no arguments, is expected for this lookup.
    EXPECT_EQ(system.calls(), std::vector<std::string>{"getLanguage()"});
}

TEST(GuiFontFactoryTest, RegistersEverySizeOfTheStartupTableAndOpensEachOnFirstUse)
{
    TestEnvironment::installFonts();
    // Before registration no size has a font, so getFont returns null rather than opening a file
    // on demand.
    EXPECT_EQ(GuiFontFactory::getFont(GuiFontFactory::SIZE_10), nullptr);
    // Choosing the table asks for the language, which reports the missing bus.
    GuiFontFactory::getFontPaths();
    testing::internal::CaptureStderr();
    GuiFontFactory::registerFonts();
    // Empty stderr shows that registering only records the paths and defers opening to getFont.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing is opened yet";

    testing::internal::CaptureStderr();
    GuiFont* font = GuiFontFactory::getFont(GuiFontFactory::SIZE_10);
    // The second call returns the same pointer and prints nothing more, so the font is kept per
    // size after its first open.
    EXPECT_EQ(GuiFontFactory::getFont(GuiFontFactory::SIZE_10), font);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loading font file: " + MISC + "6x10.pcf.gz\n")
        << "opened once, and only the size asked for";

    testing::internal::CaptureStdout();
    // Opens every size in the startup table; any failure would print "Failed" to stdout, which is
    // checked after the loop.
    for (auto const& [size, path] : GuiFontFactory::getFontPaths()) {
        font = GuiFontFactory::getFont(size);
        ASSERT_NE(font, nullptr) << path;
        // The misc fonts are as high as their nominal size.
        EXPECT_EQ(font->getLineSpacing(), static_cast<int>(size)) << path;
        EXPECT_GT(font->getGlyph('A')->getWidth(), 0) << path;
    }
    std::string const output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("Failed"), std::string::npos) << "no font failed: " << output;
    // Size 11 has no entry in the table, so getFont yields null.
    EXPECT_EQ(GuiFontFactory::getFont(static_cast<GuiFontFactory::Size>(11)), nullptr);
}

TEST(GuiFontFactoryTest, SizesServedByOneFileShareOneFont)
{
    TestEnvironment::installFonts();
    // Registering an explicit table from createFontMap skips the language lookup on the bus.
    GuiFontFactory::registerFonts(GuiFontFactory::createFontMap("ja"));
    testing::internal::CaptureStderr();
    GuiFont* nine = GuiFontFactory::getFont(GuiFontFactory::SIZE_10);
    // These sizes name the same file as SIZE_10, so they must return the very same GuiFont without
    // loading it again.
    for (auto size :
         {GuiFontFactory::SIZE_6, GuiFontFactory::SIZE_7, GuiFontFactory::SIZE_8, GuiFontFactory::SIZE_9}) {
        EXPECT_EQ(GuiFontFactory::getFont(size), nine) << size;
    }
    GuiFont* ten = GuiFontFactory::getFont(GuiFontFactory::SIZE_12);
    // SIZE_12 uses the 10-point file, so it gets a distinct font, which SIZE_13 then shares.
    EXPECT_NE(ten, nine);
    EXPECT_EQ(GuiFontFactory::getFont(GuiFontFactory::SIZE_13), ten);
    // Six sizes are requested but only two loads are logged, and the logged names end in .pcf
    // although the table says .pcf.gz.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loading font file: " + MISC +
                                                          "wenquanyi_9pt.pcf\nLoading font file: " + MISC +
                                                          "wenquanyi_10pt.pcf\n");
}

TEST(GuiFontFactoryTest, UncompressedWenQuanYiStandsInForTheCompressedName)
{
    TestEnvironment::installFonts();
    GuiFontFactory::registerFonts(GuiFontFactory::createFontMap("ja"));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    GuiFont* font = GuiFontFactory::getFont(GuiFontFactory::SIZE_10);
    std::string const output = testing::internal::GetCapturedStdout();
    std::string const errors = testing::internal::GetCapturedStderr();

    // Nothing on stdout means the .pcf.gz name in the table is not reported as a failure.
    EXPECT_EQ(output, "");
    EXPECT_NE(errors.find("Loading font file: " + MISC + "wenquanyi_9pt.pcf\n"), std::string::npos) << errors;
    ASSERT_NE(font, nullptr);
    // U+4E2D, a Chinese character, 11 pixels square in the 9-point font.
    GuiGlyph const* glyph = font->getGlyph(0x4E2D);
    EXPECT_EQ(glyph->getWidth(), 11);
    EXPECT_EQ(glyph->getHeight(), 11);
    EXPECT_EQ(glyph->getAdvance(), 12);
    // A y offset of -10 puts the glyph's top row 10 pixels above the baseline, one row less than
    // its height of 11.
    EXPECT_EQ(glyph->getYoffset(), -10);
    // Selecting the font's own strike gives it real line metrics.
    EXPECT_EQ(font->getLineSpacing(), 15);
    EXPECT_EQ(font->getCharSpacing(), 13);
}

TEST(GuiFontTest, GlyphsOfTheSixByTenFont)
{
    TestEnvironment::installFonts();
    GuiFont font(MISC + "6x10.pcf.gz");
    EXPECT_EQ(font.getLineSpacing(), 10);
    EXPECT_EQ(font.getCharSpacing(), 6);

    struct Case
    {
        char32_t codePoint;
        char const* rows;
    } const cases[] = {
        {U'A', R"(
......
..#...
.#.#..
#...#.
#...#.
#####.
#...#.
#...#.
......
......
)"},
        {U'g', R"(
......
......
......
.####.
#...#.
#...#.
.####.
....#.
#...#.
.###..
)"},
        {U'é', R"(
...#..
..#...
......
.###..
#...#.
#####.
#.....
.###..
......
......
)"},
        {U' ', R"(
......
......
......
......
......
......
......
......
......
......
)"},
    };
    for (auto const& c : cases) {
        GuiGlyph const* glyph = font.getGlyph(static_cast<unsigned int>(c.codePoint));
        // Every case, the blank included, advances one 6-pixel cell.
        EXPECT_EQ(glyph->getAdvance(), 6) << static_cast<unsigned>(c.codePoint);
        EXPECT_EQ(glyph->getXoffset(), 0) << static_cast<unsigned>(c.codePoint);
        // The cell's top row lies 8 pixels above the baseline.
        EXPECT_EQ(glyph->getYoffset(), -8) << static_cast<unsigned>(c.codePoint);
        // The art covers the whole 6 x 10 cell, so a glyph's bitmap is expected to be the full
        // cell, blank rows included, not a tight bounding box.
        EXPECT_EQ(art(*glyph), c.rows) << static_cast<unsigned>(c.codePoint);
    }
}

TEST(GuiFontTest, GlyphsAreConvertedOnceAndMissingOnesAreEmpty)
{
    TestEnvironment::installFonts();
    GuiFont font(MISC + "6x10.pcf.gz");
    // Repeated lookups return the same pointer, so each glyph is converted once and then reused.
    EXPECT_EQ(font.getGlyph('x'), font.getGlyph('x'));
    EXPECT_EQ(font.getGlyph(0x2603), font.getGlyph(0x2603));

    // U+4E2D is not in the Latin font: skipped silently, taking no room.
    testing::internal::CaptureStdout();
    GuiGlyph const* missing = font.getGlyph(0x4E2D);
    // A missing character prints nothing, unlike a font file that cannot be opened.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(missing->getHeight(), 0);
    // The empty glyph has no buffer, so a caller must check its size before reading pixels.
    EXPECT_EQ(missing->getBuffer(), nullptr);
    EXPECT_EQ(missing->getAdvance(), 0);
    // The largest Unicode code point and a value beyond Unicode also give zero-advance glyphs
    // rather than a failure.
    EXPECT_EQ(font.getGlyph(0x10FFFF)->getAdvance(), 0);
    EXPECT_EQ(font.getGlyph(0xFFFFFFFF)->getAdvance(), 0);
}

TEST(GuiFontTest, AFontThatCannotBeOpenedHasOnlyEmptyGlyphs)
{
    // The garbage file exists but is not a font, which separates a failure to parse from a missing
    // file; the missing path is never written.
    TestEnvironment::writeFile("/fonts/garbage.pcf.gz", "this is not a font");
    for (std::string const path : {"/fonts/missing.pcf.gz", "/fonts/garbage.pcf.gz"}) {
        testing::internal::CaptureStdout();
        GuiFont font(path);
        // Both cases print the same one-line message, on stdout rather than stderr.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load font file: " + path + "\n");
        EXPECT_EQ(font.getGlyph('A')->getWidth(), 0) << path;
        EXPECT_EQ(font.getGlyph('A')->getAdvance(), 0) << path;
        // Even a font that failed to load reports a positive line spacing, so text laid out with
        // it still gets a nonzero line height.
        EXPECT_GT(font.getLineSpacing(), 0) << path;
    }
}

} // namespace
