/*
 * Tests GuiTextImage, which lays text out in a registered font into a greyscale image, wrapping at
 * a maximum width and aligning each line within the widest one. Wrapping is checked by rendering
 * the same text with explicit line breaks and no width limit, then requiring identical pixels.
 * This way no test has to hard-code where glyphs land. Further cases cover alignment, empty text,
 * missing glyphs, a size without a font, and agreement between measure and the rendered size. One
 * last test reads an end-to-end frame back through the test environment.
 */
#include "Gui/GuiTextImage.h"

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWidget.h"
#include "Gui/GuiWindow.h"
#include "Support/TestEnvironment.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// In the 10-pixel font every character is a 6 x 10 cell.
constexpr int CELL = 6;

void registerFonts()
{
    TestEnvironment::installFonts();
    testing::internal::CaptureStderr();
    GuiFontFactory::registerFonts();
    // The loading messages on stderr are captured and thrown away, which keeps each test's output
    // quiet.
    testing::internal::GetCapturedStderr();
}

std::vector<unsigned char> pixelsOf(GuiImage const& image)
{
    unsigned char const* buffer = image.getBuffer();
    return buffer == nullptr
               ? std::vector<unsigned char>()
               : std::vector<unsigned char>(buffer, buffer + image.getWidth() * image.getHeight());
}

// The image as text art, '#' for ink.
std::vector<std::string> art(GuiImage const& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.getWidth(); ++x) {
            // Only 255 counts as ink, matching how the font tests read glyphs.
            row += image.getBuffer()[y * image.getWidth() + x] == 255 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(GuiTextImageTest, WrapsLikeTheTextWithItsLineBreaks)
{
    registerFonts();
    struct Case
    {
        char const* name;
        char const* text;
        int maxWidth;
        char const* lines;
    } const cases[] = {
        {"breaks at the blank inside which the line ends", "ab cd", 4 * CELL, "ab\ncd"},
        {"breaks at the last blank", "ab cd ef", 40, "ab cd\nef"},
        {"a colon gives way to the break", "Temp:200", 5 * CELL, "Temp\n200"},
        {"fits exactly", "abcde", 5 * CELL, "abcde"},
        {"a long word is cut between characters", "abcdefgh", 5 * CELL, "abcde\nfgh"},
        {"a long word after a short one", "ab cdefghijk", 5 * CELL, "ab\ncdefg\nhijk"},
        {"each line keeps one character", "abc", 3, "a\nb\nc"},
        {"a line break starts a new line", "abc\ndef gh", 6 * CELL, "abc\ndef gh"},
        {"no wrapping", "a long text: on one line", INT_MAX, "a long text: on one line"},
    };
    for (auto const& c : cases) {
        // Traced: "ab cd" in one line is 5 cells, 30 pixels, over the limit of 24, so it breaks at
        // the blank into "ab" and "cd", and the blank takes no room.
        GuiTextImage const wrapped(c.text, c.maxWidth, GuiTextImage::LEFT);
        // The reference uses INT_MAX, so its only breaks are the explicit ones in the expected
        // lines.
        GuiTextImage const broken(c.lines, INT_MAX, GuiTextImage::LEFT);
        EXPECT_EQ(wrapped.getWidth(), broken.getWidth()) << c.name;
        EXPECT_EQ(wrapped.getHeight(), broken.getHeight()) << c.name;
        EXPECT_EQ(pixelsOf(wrapped), pixelsOf(broken)) << c.name;
    }
    GuiTextImage const twoLines("ab cd", 4 * CELL, GuiTextImage::LEFT);
    // The image is as wide as its widest line, 2 cells = 12 pixels, and two 10-pixel lines high.
    EXPECT_EQ(twoLines.getWidth(), 2 * CELL);
    EXPECT_EQ(twoLines.getHeight(), 20);
}

TEST(GuiTextImageTest, AlignsEachLineInTheWidestLine)
{
    registerFonts();
    GuiTextImage const letter("a", INT_MAX, GuiTextImage::LEFT);
    // The lone letter's rows are the reference for the glyph on the second line.
    std::vector<std::string> const a = art(letter);
    std::string const blank(CELL, '.');
    struct Case
    {
        GuiTextImage::EAlign align;
        std::string before;
        std::string after;
    } const cases[] = {
        {GuiTextImage::LEFT, "", blank + blank},
        {GuiTextImage::CENTER, blank, blank},
        {GuiTextImage::RIGHT, blank + blank, ""},
    };
    for (auto const& c : cases) {
        // "abc" sets the width to three cells, and the one-cell "a" below leaves two blank cells:
        // both after it for LEFT, one on each side for CENTER, both before it for RIGHT.
        GuiTextImage const image("abc\na", INT_MAX, c.align);
        ASSERT_EQ(image.getWidth(), 3 * CELL);
        ASSERT_EQ(image.getHeight(), 20);
        std::vector<std::string> const rows = art(image);
        for (std::size_t row = 0; row < a.size(); ++row) {
            // Rows 10 to 19 belong to the second line, below the first 10-pixel line.
            EXPECT_EQ(rows[10 + row], c.before + a[row] + c.after) << "align " << c.align << " row " << row;
        }
    }
}

TEST(GuiTextImageTest, EmptyTextsAndMissingCharacters)
{
    registerFonts();
    GuiTextImage const empty("", 100, GuiTextImage::CENTER);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getHeight(), 0);
    // Empty text gives a 0 x 0 image with no buffer, even with a width limit and centring.
    EXPECT_EQ(empty.getBuffer(), nullptr);

    // A character the font lacks takes no room.
    GuiTextImage const withMissing(UnicodeString(std::u32string(U"a\u4E2Db")), INT_MAX, GuiTextImage::LEFT);
    GuiTextImage const without("ab", INT_MAX, GuiTextImage::LEFT);
    // Identical pixels mean the missing glyph adds neither ink nor width between "a" and "b".
    EXPECT_EQ(pixelsOf(withMissing), pixelsOf(without));

    // A size without a font gives an empty image rather than a crash.
    GuiTextImage const noFont("abc", 100, GuiTextImage::LEFT, static_cast<GuiFontFactory::Size>(11));
    EXPECT_EQ(noFont.getWidth(), 0);
}

TEST(GuiTextImageTest, MeasuringGivesTheSizeOfTheImageWithoutLayingItOut)
{
    registerFonts();
    struct Case
    {
        char const* text;
        int maxWidth;
        GuiFontFactory::Size size;
    } const cases[] = {
        {"aaa", INT_MAX, GuiFontFactory::SIZE_10},
        {"Agy", INT_MAX, GuiFontFactory::SIZE_10},
        {"two\nlines", INT_MAX, GuiFontFactory::SIZE_10},
        {"wrapped at a blank", 40, GuiFontFactory::SIZE_10},
        {"", INT_MAX, GuiFontFactory::SIZE_10},
        {"\xE2\x82\xAC\xEF\xBF\xBF", INT_MAX, GuiFontFactory::SIZE_10},
        {"Large", INT_MAX, GuiFontFactory::SIZE_16},
    };
    // The cases include empty text, a raw byte string, wrapped and multi-line text, and a larger
    // font.
    for (auto const& c : cases) {
        GuiTextImage const image(c.text, c.maxWidth, GuiTextImage::LEFT, c.size);
        // For every case measure must return a rectangle at the origin with exactly the rendered
        // image's size.
        EXPECT_EQ(GuiTextImage::measure(c.text, c.maxWidth, c.size),
                  Rectangle(0, 0, image.getWidth(), image.getHeight()))
            << c.text;
    }
}

TEST(GuiTextImageTest, TextInTheFrameIsTheFontsOwnPixels)
{
    registerFonts();
    // A widget that draws one text image where the test says.
    class TextWidget : public GuiWidget
    {
    public:
        // The widget holds the image by shared pointer, so the image stays alive until the widget
        // draws it.
        TextWidget(GuiScreen* screen, std::shared_ptr<GuiTextImage> image_) : GuiWidget(screen), image(image_)
        {}
        // Drawn at (3, 2), so the text cells start 3 pixels in and 2 down.
        void draw() override { GuiWindow::getInstance()->drawImage(3, 2, image, 255); }

    private:
        std::shared_ptr<GuiTextImage> image;
    };
    // A new screen under the window's initial screen, shown so that update draws its widget.
    auto* screen = new GuiScreen(GuiWindow::getInstance()->getInitialScreen());
    new TextWidget(screen, std::make_shared<GuiTextImage>("Hi!", INT_MAX, GuiTextImage::LEFT));
    screen->show();
    // After update the frame read back must carry the drawn text.
    GuiWindow::getInstance()->update();

    std::vector<unsigned char> const frame = TestEnvironment::readFrame();
    auto lit = [&frame](int x, int y) {
        // The frame packs 8 pixels per byte with 16 bytes a row, least significant bit first, so
        // (x, y) is bit x % 8 of byte y * 16 + x / 8.
        return (frame[static_cast<std::size_t>(y * 16 + x / 8)] >> (x % 8)) & 1;
    };
    std::string shown = "\n";
    // Only the top-left 24 x 14 pixels are compared, enough for three 6-pixel cells from x 3 and
    // one 10-pixel line from y 2.
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 24; ++x) {
            shown += lit(x, y) ? '#' : '.';
        }
        shown += '\n';
    }
    std::string const expected = R"(
........................
........................
........................
...#...#...#.....#......
...#...#.........#......
...#...#..##.....#......
...#####...#.....#......
...#...#...#.....#......
...#...#...#............
...#...#..###....#......
........................
........................
........................
........................
)";
    // The first row of each glyph cell is blank, so ink begins at row 3 although the image starts
    // at row 2.
    EXPECT_EQ(shown, expected);
}

} // namespace
