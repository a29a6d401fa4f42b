// Pictures: the fuzzer's bytes as a PNG file in the resource folder, loaded
// as the program loads its icons and illustrations.

#include "Check.h"
#include "FuzzSysroot.h"
#include "Gui/GuiImage.h"

#include <cstdint>
#include <string>

namespace {

constexpr char const* NAME = "fuzz.png";

// Where every pixel goes, so that reading them is not left out.
volatile unsigned char g_pixel;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzSysroot::getInstance().writeFile(std::string(GuiImage::RESOURCE_DIRECTORY) + NAME, data, size);
    GuiImage const image(NAME);
    int const width = image.getWidth();
    int const height = image.getHeight();
    DISPLAY_CHECK(width >= 0 && width <= GuiImage::MAXIMUM_SIDE);
    DISPLAY_CHECK(height >= 0 && height <= GuiImage::MAXIMUM_SIDE);
    DISPLAY_CHECK((image.getBuffer() != nullptr) == (width > 0 && height > 0));
    // Every pixel is read, so a buffer smaller than its size shows.
    for (int i = 0; i < width * height; ++i) {
        g_pixel = image.getBuffer()[i];
    }
    return 0;
}
