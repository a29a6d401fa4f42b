/*
 * Compares the display frame with stored text references. The canvas is packed into bits, turned
 * into lines of '#' and '.' characters, and checked against tests/golden/<name>.txt. When
 * UPDATE_VARIABLE is 1, compare writes the reference and a scaled PNG instead of checking. On a
 * mismatch it writes .actual.txt and .actual.png beside the reference. Its message points to the
 * first differing pixel, or says why no comparison was possible.
 */
#include "GoldenFrame.h"

#include "Gui/GuiWindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <png.h>

namespace GoldenFrame {

namespace {

constexpr int WIDTH = ThemeConstants::DISPLAY_WIDTH;
constexpr int HEIGHT = ThemeConstants::DISPLAY_HEIGHT;
constexpr int PNG_SCALE = 4;

bool isLit(std::vector<unsigned char> const& frame, int x, int y)
{
    // Packed rows are FRAME_ROW_BYTES long, lowest bit first: x = 10 is bit 2 of byte 1 of its
    // row.
    return (frame[static_cast<std::size_t>(y * GuiWindow::FRAME_ROW_BYTES + x / 8)] >> (x % 8)) & 1;
}

void writeText(std::string const& path, std::string const& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A PNG for people to look at: lit pixels white on black, scaled up.
void writePng(std::string const& path, std::vector<unsigned char> const& frame)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back here with a nonzero result, which skips the writing
    // but still frees the structures and closes the file.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, WIDTH * PNG_SCALE, HEIGHT * PNG_SCALE, 8, PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(WIDTH * PNG_SCALE);
        for (int y = 0; y < HEIGHT * PNG_SCALE; ++y) {
            for (int x = 0; x < WIDTH * PNG_SCALE; ++x) {
                // Each frame pixel becomes a 4×4 block: output pixel (x, y) samples frame pixel
                // (x/4, y/4).
                row[static_cast<std::size_t>(x)] = isLit(frame, x / PNG_SCALE, y / PNG_SCALE) ? 255 : 0;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

std::string withoutExtension(std::string const& path)
{
    // Drops only the last extension, so golden/a.txt becomes golden/a.
    return std::filesystem::path(path).replace_extension().string();
}

} // namespace

std::vector<unsigned char> currentFrame()
{
    std::vector<unsigned char> frame(GuiWindow::FRAME_SIZE);
    GuiWindow::packCanvas(GuiWindow::getInstance()->getCanvas(), frame.data());
    return frame;
}

std::string toText(std::vector<unsigned char> const& frame)
{
    std::string text;
    // Each line holds WIDTH characters plus its newline.
    text.reserve(static_cast<std::size_t>((WIDTH + 1) * HEIGHT));
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            text += isLit(frame, x, y) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

std::string referencePath(std::string const& name)
{
    return std::string(DISPLAY_SOURCE_DIR "/tests/golden/") + name + ".txt";
}

std::string reference(std::string const& name)
{
    std::ifstream file(referencePath(name), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

Comparison compare(std::vector<unsigned char> const& frame, std::string const& referencePath)
{
    std::string const actual = toText(frame);
    char const* update = std::getenv(UPDATE_VARIABLE);
    // Only the exact value "1" switches to updating; any other value compares.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path());
        writeText(referencePath, actual);
        writePng(withoutExtension(referencePath) + ".png", frame);
        return {true, ""};
    }

    std::ifstream file(referencePath, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    std::string const expected = contents.str();
    if (expected == actual) {
        return {true, ""};
    }

    std::string const base = withoutExtension(referencePath);
    writeText(base + ".actual.txt", actual);
    writePng(base + ".actual.png", frame);
    std::ostringstream message;
    // A reference that cannot be opened reads as empty, which separates a missing file from one
    // whose size differs.
    if (!file.is_open() && expected.empty()) {
        message << "no reference " << referencePath << " (write it with " << UPDATE_VARIABLE
                << "=1 and look at it)";
    } else if (expected.size() != actual.size()) {
        message << "reference " << referencePath << " is not 64 lines of 128 characters";
    } else {
        // The sizes are equal and the texts differ, so the scan stops at a real difference within
        // both.
        std::size_t const index = [&] {
            std::size_t i = 0;
            while (expected[i] == actual[i]) {
                ++i;
            }
            return i;
        }();
        // Lines are WIDTH+1 characters with the newline, so at width 128 index 260 is x = 260 %
        // 129 = 2, y = 260 / 129 = 2.
        message << "first differing pixel at (" << index % (WIDTH + 1) << ", " << index / (WIDTH + 1)
                << "): expected " << (expected[index] == '#' ? "lit" : "dark") << ", drawn "
                << (actual[index] == '#' ? "lit" : "dark") << "; " << referencePath;
    }
    message << "\nactual frame: " << base << ".actual.txt and " << base << ".actual.png";
    return {false, message.str()};
}

} // namespace GoldenFrame
