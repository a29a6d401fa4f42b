#include "BenchmarkEnvironment.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

// A menu of ten entries below a title, the selected one's text too long for
// its row (so it scrolls) and its description too long for the strip.
void BM_ListboxFrameWithScrollingEntryAndDescription(benchmark::State& state)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    BenchmarkEnvironment::registerFonts();
    auto* screen = new GuiScreen(window->getInitialScreen());
    auto* title = new GuiTitleBar(screen, "SYSTEM");
    title->setSize(126, 16);
    auto* list = new GuiListbox(screen);
    list->setRect(1, 16, 126, 46);
    UnicodeString const description("Nozzle 0.4 mm, PLA, 215 C, door closed, light on");
    for (int i = 0; i < 10; ++i) {
        auto* entry = new GuiListEntryText(UnicodeString("Entry number ") + UnicodeString(i) +
                                               UnicodeString(" with a rather long name"),
                                           ">");
        entry->setMetaDataFunction([&description] { return description; });
        list->addEntry(entry);
    }
    screen->show();
    screen->focusWidget(list, 18);
    // Past the glide and the delays: the entry and the description scroll.
    for (int frame = 0; frame < 200; ++frame) {
        window->update();
    }
    for (auto _ : state) {
        window->update();
    }
    screen->hideAll();
    state.SetLabel("time per frame");
}

} // namespace

BENCHMARK(BM_ListboxFrameWithScrollingEntryAndDescription)->Unit(benchmark::kMicrosecond);
