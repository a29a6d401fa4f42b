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

namespace fs = std::filesystem;

constexpr char const* SYSROOT = "/tmp/display-bench-sysroot";

// The host's fonts in the benchmarks' device tree, registered once.
void registerFonts()
{
    static bool const registered = [] {
        setenv("DISPLAY_SYSROOT", SYSROOT, 1);
        fs::path const link = fs::path(SYSROOT) / "usr/share/fonts/X11/misc";
        std::error_code ignored;
        fs::create_directories(link.parent_path(), ignored);
        fs::create_directories(fs::path(SYSROOT) / "dev/input", ignored);
        if (!fs::exists(link)) {
            fs::create_directory_symlink("/usr/share/fonts/X11/misc", link, ignored);
        }
        GuiFontFactory::registerFonts();
        return true;
    }();
    static_cast<void>(registered);
}

GuiWindow* windowOnScratchFrameBuffer()
{
    if (std::getenv(GuiWindow::FRAME_BUFFER_VARIABLE) == nullptr) {
        char path[] = "/tmp/display-bench-fb-XXXXXX";
        int const descriptor = mkstemp(path);
        if (descriptor < 0 || ftruncate(descriptor, GuiWindow::MAPPING_SIZE) != 0) {
            std::perror("frame buffer file");
            std::exit(1);
        }
        close(descriptor);
        setenv(GuiWindow::FRAME_BUFFER_VARIABLE, path, 1);
        GuiWindow* window = GuiWindow::getInstance();
        // The mapping outlives the name.
        unlink(path);
        return window;
    }
    return GuiWindow::getInstance();
}

// 100 characters, as long as the longest messages of the program.
UnicodeString const
    HUNDRED_CHARACTERS("Remove the glass plate, clean it and put it back. Then press the button - "
                       "the printer will continue.");

void BM_LayOutHundredCharacters(benchmark::State& state)
{
    registerFonts();
    for (auto _ : state) {
        GuiTextImage image(HUNDRED_CHARACTERS, 126, GuiTextImage::CENTER, GuiFontFactory::SIZE_10);
        benchmark::DoNotOptimize(image.getBuffer());
    }
    state.SetLabel(std::to_string(HUNDRED_CHARACTERS.size()) + " characters, 126 pixels wide");
}

void BM_CachedGlyphLookup(benchmark::State& state)
{
    registerFonts();
    GuiFont* font = GuiFontFactory::getFont(GuiFontFactory::SIZE_10);
    unsigned int const codePoint = static_cast<unsigned int>(state.range(0));
    font->getGlyph(codePoint);
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->getGlyph(codePoint));
    }
}

void BM_DrawTextImage(benchmark::State& state)
{
    registerFonts();
    GuiWindow* window = windowOnScratchFrameBuffer();
    GuiTextImage const image(HUNDRED_CHARACTERS, 126, GuiTextImage::CENTER, GuiFontFactory::SIZE_10);
    for (auto _ : state) {
        window->drawImage(1, 5, image, 255);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(image.getWidth()) + " x " + std::to_string(image.getHeight()) + " pixels");
}

} // namespace

BENCHMARK(BM_LayOutHundredCharacters)->Unit(benchmark::kMicrosecond);
// A Latin letter and an arrow beyond the first 256 code points.
BENCHMARK(BM_CachedGlyphLookup)->Arg('e')->Arg(0x2192);
BENCHMARK(BM_DrawTextImage)->Unit(benchmark::kMicrosecond);
