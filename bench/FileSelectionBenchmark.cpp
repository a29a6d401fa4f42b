#include "BenchmarkEnvironment.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/FileSelectionMenu.h"
#include "Platform.h"
#include "Support/MockService.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

namespace fs = std::filesystem;

constexpr char const* DRIVE = "/media/usb0";

// A drive whose directory "files<count>" holds count print files with names
// of a usual length, made once and kept between runs.
std::string directoryOf(int count)
{
    std::string const directory = std::string(DRIVE) + "/files" + std::to_string(count);
    fs::path const host = Platform::hostPath(directory);
    if (!fs::exists(host / "done")) {
        fs::create_directories(host);
        for (int i = 0; i < count; ++i) {
            std::ofstream(host / ("print job number " + std::to_string(i) + ".gcode")) << ";TAVIR.NAME:x\n";
        }
        std::ofstream(host / "done");
    }
    return directory;
}

FileSelectionMenu* browser()
{
    static FileSelectionMenu* const instance = [] {
        // The bus first: the fonts already ask the system service for the language.
        MockService& services = BenchmarkEnvironment::services();
        GuiWindow* window = BenchmarkEnvironment::window();
        BenchmarkEnvironment::registerFonts();
        BenchmarkEnvironment::installPictures();
        services.addMethodReturning("/nl/orvane/printer", "getSupportedFileTypes", "", "as",
                                    "['.gcode', '.gcode.gz']");
        services.addMethodReturning("/nl/orvane/printer", "getProcedureMetaData", "s", "a{sv}",
                                    "dbus.Dictionary({}, signature='sv')");
        // A parse that is accepted and then runs: the selected entry waits
        // without asking again.
        services.addMethodReturning("/nl/orvane/printer", "startProcedure", "sa{sv}", "b", "True");
        fs::create_directories(Platform::hostPath("/proc"));
        std::ofstream(Platform::hostPath("/proc/mounts")) << "/dev/sda1 " << DRIVE << " vfat rw 0 0\n";
        auto* menu = new FileSelectionMenu(window->getInitialScreen());
        menu->show();
        return menu;
    }();
    return instance;
}

// Listing a directory of state.range(0) files and building the menu for it
// (the listing, the newest-file search and one entry per file, each laid
// out with its text), as opening the directory does.
void BM_FileListListAndBuild(benchmark::State& state)
{
    FileSelectionMenu* menu = browser();
    std::string const directory = directoryOf(static_cast<int>(state.range(0)));
    std::size_t heap = 0;
    for (auto _ : state) {
        menu->getListbox()->clearEntries();
        std::size_t const before = mallinfo2().uordblks;
        menu->loadDirectory(directory);
        heap = mallinfo2().uordblks - before;
    }
    state.counters["entries"] = menu->getListbox()->getNumberOfEntries();
    state.counters["heap_bytes"] = static_cast<double>(heap);
    state.counters["bytes_per_entry"] = static_cast<double>(heap) / menu->getListbox()->getNumberOfEntries();
}

// One frame of that list with an entry in its middle selected: the window
// update that the main loop runs every 25 ms. It must not grow with the
// number of entries.
void BM_FileListFrame(benchmark::State& state)
{
    FileSelectionMenu* menu = browser();
    GuiWindow* window = BenchmarkEnvironment::window();
    menu->loadDirectory(directoryOf(static_cast<int>(state.range(0))));
    menu->focusWidget(menu->getListbox(),
                      menu->getListbox()->getNumberOfEntries() / 2 * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
    // Past the placing, the parse request and the text delays.
    for (int frame = 0; frame < 200; ++frame) {
        window->update();
    }
    for (auto _ : state) {
        window->update();
    }
    state.counters["entries"] = menu->getListbox()->getNumberOfEntries();
}

} // namespace

BENCHMARK(BM_FileListListAndBuild)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileListFrame)->Arg(10)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
