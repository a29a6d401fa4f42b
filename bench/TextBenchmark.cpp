/*
 * Times three steps of showing a message: laying it out into a 126-pixel-wide image at font size
 * 10, fetching one glyph the font already holds, and drawing a finished image into the window.
 * Each benchmark registers the fonts through the shared environment before it measures.
 */
#include "BenchmarkEnvironment.h"
#include "Gui/GuiFont.h"
#include "Gui/GuiFontFactory.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// 100 characters, as long as the longest messages of the program.
UnicodeString const
    HUNDRED_CHARACTERS("Remove the glass plate, clean it and put it back. Then press the button - "
                       "the printer will continue.");

void BM_LayOutHundredCharacters(benchmark::State& state)
{
    BenchmarkEnvironment::registerFonts();
    for (auto _ : state) {
        // The image is built anew in each iteration, so the whole layout is timed; DoNotOptimize
        // on its buffer keeps the work from being dropped.
        GuiTextImage image(HUNDRED_CHARACTERS, 126, GuiTextImage::CENTER, GuiFontFactory::SIZE_10);
        benchmark::DoNotOptimize(image.getBuffer());
    }
    state.SetLabel(std::to_string(HUNDRED_CHARACTERS.size()) + " characters, 126 pixels wide");
}

void BM_CachedGlyphLookup(benchmark::State& state)
{
    BenchmarkEnvironment::registerFonts();
    GuiFont* font = GuiFontFactory::getFont(GuiFontFactory::SIZE_10);
    unsigned int const codePoint = static_cast<unsigned int>(state.range(0));
    // This first lookup fills the cache, so the loop times only the cached path.
    font->getGlyph(codePoint);
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->getGlyph(codePoint));
    }
}

void BM_DrawTextImage(benchmark::State& state)
{
    BenchmarkEnvironment::registerFonts();
    GuiWindow* window = BenchmarkEnvironment::window();
    // Laid out once, outside the loop, so only the drawing is timed.
    GuiTextImage const image(HUNDRED_CHARACTERS, 126, GuiTextImage::CENTER, GuiFontFactory::SIZE_10);
    for (auto _ : state) {
        window->drawImage(1, 5, image, 255);
        // Keeps the writes to the window's pixels from being optimised away.
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(image.getWidth()) + " x " + std::to_string(image.getHeight()) + " pixels");
}

} // namespace

BENCHMARK(BM_LayOutHundredCharacters)->Unit(benchmark::kMicrosecond);
// A Latin letter and an arrow beyond the first 256 code points.
BENCHMARK(BM_CachedGlyphLookup)->Arg('e')->Arg(0x2192);
BENCHMARK(BM_DrawTextImage)->Unit(benchmark::kMicrosecond);
