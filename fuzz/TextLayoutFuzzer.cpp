// Text layout: a text from the fuzzer's bytes laid out, wrapped and aligned in
// one of the fonts of a language's table (FONT_LANGUAGE, set by the build:
// the misc fixed fonts or the WenQuanYi fonts).

#include "Check.h"
#include "FuzzSysroot.h"
#include "Gui/GuiFontFactory.h"
#include "Gui/GuiTextImage.h"
#include "Gui/Rectangle.h"
#include "Gui/ThemeConstants.h"
#include "UnicodeString.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

constexpr GuiFontFactory::Size SIZES[] = {
    GuiFontFactory::SIZE_6,  GuiFontFactory::SIZE_7,  GuiFontFactory::SIZE_8,  GuiFontFactory::SIZE_9,
    GuiFontFactory::SIZE_10, GuiFontFactory::SIZE_12, GuiFontFactory::SIZE_13, GuiFontFactory::SIZE_14,
    GuiFontFactory::SIZE_15, GuiFontFactory::SIZE_16, GuiFontFactory::SIZE_18, GuiFontFactory::SIZE_20,
    GuiFontFactory::SIZE_24,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSysroot& sysroot = FuzzSysroot::getInstance();
    sysroot.link(GuiFontFactory::FONT_DIRECTORY, GuiFontFactory::FONT_DIRECTORY);
    GuiFontFactory::registerFonts(GuiFontFactory::createFontMap(FONT_LANGUAGE));
    for (GuiFontFactory::Size size : SIZES) {
        DISPLAY_CHECK(GuiFontFactory::getFont(size) != nullptr);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    GuiFontFactory::Size const fontSize = input.PickValueInArray(SIZES);
    auto const align = static_cast<GuiTextImage::EAlign>(input.ConsumeIntegralInRange(0, 2));
    // Widths of the panel and a little beyond; now and then any width at all.
    int const maxWidth =
        input.ConsumeBool() ? input.ConsumeIntegralInRange(-4, 140) : input.ConsumeIntegral<int>();
    UnicodeString const text(input.ConsumeRemainingBytesAsString());

    GuiTextImage const image(text, maxWidth, align, fontSize);
    Rectangle const measured = GuiTextImage::measure(text, maxWidth, fontSize);
    // The measure is a rectangle, cut at the edges of the display.
    DISPLAY_CHECK(measured.w == std::min(image.getWidth(), ThemeConstants::DISPLAY_WIDTH));
    DISPLAY_CHECK(measured.h == std::min(image.getHeight(), ThemeConstants::DISPLAY_HEIGHT));
    DISPLAY_CHECK((image.getBuffer() != nullptr) == (image.getWidth() > 0 && image.getHeight() > 0));
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
        DISPLAY_CHECK(image.getBuffer()[i] == 0 || image.getBuffer()[i] == 255);
    }
    return 0;
}
