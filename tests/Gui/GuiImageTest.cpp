/*
 * Tests GuiImage, which loads greyscale pixels from a PNG under the resource directory, and
 * GuiWindow's drawing of images onto its one-byte-per-pixel canvas. The PNG files are built in
 * memory with PngFile and written through TestEnvironment. The decoded buffer or the canvas is
 * then compared with the expected bytes. The cases cover the four eight-bit colour types with and
 * without interlacing, and the one-pixel result and stderr message for each kind of unreadable
 * file. They also cover empty and reshaped images, clipping to a pushed region and to the display
 * edges, and the sizes of the program's own pictures.
 */
#include "Gui/GuiImage.h"

#include "Gui/GuiWindow.h"
#include "Support/PngFile.h"
#include "Support/TestEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

namespace {

// The canvas is laid out row by row with this stride, so pixel (x, y) is at index y * WIDTH + x.
constexpr int WIDTH = ThemeConstants::DISPLAY_WIDTH;

std::string resourcePath(std::string const& name)
{
    // The same prefix shows up in GuiImage's error messages for a bare name, so messages can be
    // matched against the full path built here.
    return GuiImage::RESOURCE_DIRECTORY + name;
}

void writeResource(std::string const& name, std::string const& contents)
{
    TestEnvironment::writeFile(resourcePath(name), contents);
}

std::vector<unsigned char> pixelsOf(GuiImage const& image)
{
    unsigned char const* buffer = image.getBuffer();
    // An image without pixels has a null buffer; returning an empty vector keeps the comparisons
    // in the tests valid.
    if (buffer == nullptr) {
        return {};
    }
    // The buffer holds one byte per pixel, width times height in all.
    return std::vector<unsigned char>(buffer, buffer + image.getWidth() * image.getHeight());
}

unsigned char canvasAt(int x, int y)
{
    return GuiWindow::getInstance()->getCanvas()[y * WIDTH + x];
}

TEST(GuiImageTest, DrawingFollowsThePngValues)
{
    // The five levels straddle the thresholds: 0, the smallest nonzero level 1, 128 and 129 on
    // either side of the midpoint, and 255.
    writeResource("levels.png", PngFile::encode(PngFile::greyRow({0, 1, 128, 129, 255})));
    auto image = std::make_shared<GuiImage>("levels.png");
    ASSERT_EQ(image->getWidth(), 5);
    ASSERT_EQ(image->getHeight(), 1);

    GuiWindow* window = GuiWindow::getInstance();
    // Filling the target with 77 first tells an untouched pixel apart from one painted dark with
    // 0.
    window->drawFilledRect(10, 20, 5, 1, 77);
    window->drawImage(10, 20, image, 200);
    // 0 leaves the canvas, 1..128 paint dark, 129 and up take the colour.
    std::vector<unsigned char> const expected{77, 0, 0, 200, 200};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(canvasAt(10 + i, 20), expected[static_cast<std::size_t>(i)]) << "pixel " << i;
    }
}

TEST(GuiImageTest, TakesTheFirstChannelOfEveryEightBitKind)
{
    struct Case
    {
        char const* name;
        int colourType;
        int bytesPerPixel;
    } const cases[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 1},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
        {"RGB", PNG_COLOR_TYPE_RGB, 3},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 4},
    };
    // The values include 128 and 129, so any thresholding while decoding would show; the buffer
    // must hold them unchanged.
    std::vector<unsigned char> const values{0, 40, 128, 129, 250, 255};
    for (auto const& c : cases) {
        for (bool const interlaced : {false, true}) {
            PngFile::Picture picture;
            picture.width = 3;
            picture.height = 2;
            picture.colourType = c.colourType;
            picture.interlaced = interlaced;
            for (unsigned char const value : values) {
                // The other channels carry values that must not leak through.
                picture.samples.push_back(value);
                for (int channel = 1; channel < c.bytesPerPixel; ++channel) {
                    picture.samples.push_back(static_cast<unsigned char>(255 - value));
                }
            }
            // Every case overwrites the same file, so each image is decoded from the picture
            // encoded just before it.
            writeResource("kind.png", PngFile::encode(picture));
            GuiImage const image("kind.png");
            EXPECT_EQ(image.getWidth(), 3) << c.name;
            EXPECT_EQ(image.getHeight(), 2) << c.name;
            // The six values fill the 3 x 2 image in row order, and an interlaced file must decode
            // to the same buffer.
            EXPECT_EQ(pixelsOf(image), values) << c.name << (interlaced ? ", interlaced" : "");
        }
    }
}

TEST(GuiImageTest, UnreadableFilesLeaveOneTransparentPixelAndSayWhy)
{
    // A valid four-pixel file, the base for the truncated and corrupt cases.
    std::string const good = PngFile::encode(PngFile::greyRow({200, 200, 200, 200}));
    PngFile::Picture deep = PngFile::greyRow({0, 0, 0, 0, 0, 0, 0, 0});
    // Two bytes a pixel: the eight bytes are four pixels.
    deep.width = 4;
    deep.bitDepth = 16;
    PngFile::Picture bits = PngFile::greyRow({0xA5});
    bits.width = 8;
    // One byte at depth 1 holds eight pixels, hence the width of 8.
    bits.bitDepth = 1;
    PngFile::Picture palette = PngFile::greyRow({0, 1});
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    // Two palette entries of three bytes each. The file is well formed, yet it must be rejected,
    // like the 16-bit and 1-bit ones.
    palette.palette = {0, 0, 0, 255, 255, 255};
    std::string corrupt = good;
    // Flipping bits in a byte 20 from the end leaves the signature intact, so this case fails
    // while reading rather than at the header check.
    corrupt[corrupt.size() - 20] = static_cast<char>(corrupt[corrupt.size() - 20] ^ 0x55);

    struct Case
    {
        char const* name;
        char const* file; // null: no file at all
        std::string contents;
        std::string message;
    } const cases[] = {
        {"missing", nullptr, "", "Failed to open '" + resourcePath("broken.png") + "' for reading"},
        {"empty", "broken.png", "", "Header check failed for '" + resourcePath("broken.png") + "'"},
        {"not a png", "broken.png", "GIF89a and more", "Header check failed for '"},
        {"truncated", "broken.png", good.substr(0, good.size() / 2), "Error reading png '"},
        {"corrupt", "broken.png", corrupt, "Error reading png '"},
        {"16-bit", "broken.png", PngFile::encode(deep), "Error reading png '"},
        {"1-bit", "broken.png", PngFile::encode(bits), "Error reading png '"},
        {"palette", "broken.png", PngFile::encode(palette), "Error reading png '"},
    };
    for (auto const& c : cases) {
        // Removes the previous case's file through its host path, so the missing case really has
        // no file.
        std::remove(TestEnvironment::hostPath(resourcePath("broken.png")).c_str());
        if (c.file != nullptr) {
            writeResource(c.file, c.contents);
        }
        testing::internal::CaptureStderr();
        GuiImage const image("broken.png");
        std::string const errors = testing::internal::GetCapturedStderr();
        // Most messages are matched only up to the quote before the path, so the test does not
        // depend on the text that follows.
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        EXPECT_EQ(image.getWidth(), 1) << c.name;
        EXPECT_EQ(image.getHeight(), 1) << c.name;
        // Every failure leaves a 1 x 1 image whose one pixel is 0, which the level test shows
        // drawing leaves untouched.
        EXPECT_EQ(pixelsOf(image), std::vector<unsigned char>{0}) << c.name;
    }
}

TEST(GuiImageTest, EmptyImagesHaveNoBufferAndDrawNothing)
{
    // Zero and negative sizes both give no buffer, and a negative width is reported as 0.
    GuiImage const empty(0, 0, 255);
    EXPECT_EQ(empty.getBuffer(), nullptr);
    GuiImage const negative(-3, -4, 255);
    EXPECT_EQ(negative.getBuffer(), nullptr);
    EXPECT_EQ(negative.getWidth(), 0);

    GuiWindow* window = GuiWindow::getInstance();
    window->drawImage(0, 0, empty, 255);
    window->drawImage(0, 0, negative, 255);
    // A null shared pointer is accepted too and draws nothing.
    window->drawImage(0, 0, std::shared_ptr<GuiImage>(), 255);
    // The whole canvas must still be zero, so none of the three calls wrote a byte.
    for (int i = 0; i < GuiWindow::CANVAS_SIZE; ++i) {
        ASSERT_EQ(window->getCanvas()[i], 0) << "canvas byte " << i;
    }

    GuiImage filled(3, 2, 9);
    // A filled image holds the given level in every pixel: 3 x 2 = 6 bytes of 9.
    EXPECT_EQ(pixelsOf(filled), std::vector<unsigned char>(6, 9));
    // Reshaping to 2 x 5 changes both dimensions and keeps a buffer.
    filled.reshape(2, 5);
    EXPECT_EQ(filled.getWidth(), 2);
    EXPECT_EQ(filled.getHeight(), 5);
    EXPECT_NE(filled.getBuffer(), nullptr);
}

TEST(GuiImageTest, DrawingIsClippedToTheRegionAndTheDisplay)
{
    GuiWindow* window = GuiWindow::getInstance();
    auto image = std::make_shared<GuiImage>(4, 4, 255);

    window->pushClip(Rectangle(10, 10, 2, 3));
    // The 4 x 4 image at (9, 9) spans 9..12 each way; the clip keeps x 10..11 and y 10..12, six
    // pixels in all.
    window->drawImage(Point{9, 9}, image, 255);
    // Popping the clip before the next draws means only this draw is limited to the region.
    window->popClip();
    // Partly off every edge of the display.
    window->drawImage(-2, -2, image, 255);
    // At (126, 62) the image runs past the right and bottom edges; only (126..127, 62..63) remain.
    window->drawImage(126, 62, image, 255);

    std::vector<std::string> lit;
    for (int i = 0; i < GuiWindow::CANVAS_SIZE; ++i) {
        if (window->getCanvas()[i] != 0) {
            lit.push_back(std::to_string(i % WIDTH) + "," + std::to_string(i / WIDTH));
        }
    }
    // The list is in canvas order, row by row, so the corner at the origin comes first and the
    // bottom-right corner last.
    std::vector<std::string> const expected{"0,0", "1,0", "0,1", "1,1", "10,10", "11,10", "10,11",
                                            "11,11", "10,12", "11,12", "126,62", "127,62", "126,63", "127,63"};
    EXPECT_EQ(lit, expected);
}

TEST(GuiImageTest, TheProgramsPicturesFitTheirPlaces)
{
    TestEnvironment::installResources();
    struct Case
    {
        char const* name;
        int maximumWidth;
        int maximumHeight;
    } const cases[] = {
        // Icons sit in 17-pixel main-menu buttons and 16-pixel title bars
        // with a margin of at least 2 above and below.
        {"icon_print.png", 16, 12},
        {"icon_material.png", 16, 12},
        {"icon_system.png", 16, 12},
        {"splash.png", 128, 64},
        {"select_xy_offset_animation/frame1.png", 126, 45},
        {"select_xy_offset_animation/frame2.png", 126, 45},
        {"select_xy_offset_animation/frame3.png", 126, 45},
        {"select_xy_offset_animation/frame4.png", 126, 45},
        {"select_xy_offset_animation/frame5.png", 126, 45},
        {"select_xy_offset_animation/frame6.png", 126, 45},
        {"select_xy_offset_animation/frame7.png", 126, 45},
        // A list row of 123 pixels, short enough to show with another row.
        {"certificates/fcc_usa.png", 123, 20},
        {"certificates/japan.png", 123, 20},
    };
    for (auto const& c : cases) {
        testing::internal::CaptureStderr();
        // Loading must print nothing to stderr, so every picture is a kind the loader accepts.
        GuiImage const image(c.name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        // Widths and heights above 1 rule out the 1 x 1 failure image, whatever was printed.
        EXPECT_GT(image.getWidth(), 1) << c.name;
        EXPECT_LE(image.getWidth(), c.maximumWidth) << c.name;
        EXPECT_GT(image.getHeight(), 1) << c.name;
        EXPECT_LE(image.getHeight(), c.maximumHeight) << c.name;
        // Each picture shows something lit.
        std::vector<unsigned char> const pixels = pixelsOf(image);
        // Requiring a pixel above 128 means part of each picture takes the drawing colour.
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](unsigned char v) { return v > 128; }))
            << c.name;
    }
    // The splash must fill the display exactly, not just fit within it.
    GuiImage const splash("splash.png");
    EXPECT_EQ(splash.getWidth(), 128);
    EXPECT_EQ(splash.getHeight(), 64);
}

} // namespace
