#include "BenchmarkEnvironment.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWidget.h"
#include "Gui/GuiWindow.h"

#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// A widget that lights every other pixel of the whole canvas, the most a
// screen can ask of one frame.
class FullCanvasWidget : public GuiWidget
{
public:
    using GuiWidget::GuiWidget;

    void draw() override
    {
        GuiWindow* window = GuiWindow::getInstance();
        for (int y = 0; y < ThemeConstants::DISPLAY_HEIGHT; ++y) {
            for (int x = (y & 1); x < ThemeConstants::DISPLAY_WIDTH; x += 2) {
                window->drawPixel(x, y, 255);
            }
        }
    }
};

void BM_WindowUpdateFullCanvas(benchmark::State& state)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    auto* screen = new GuiScreen(window->getInitialScreen());
    new FullCanvasWidget(screen);
    screen->show();
    for (auto _ : state) {
        window->update();
    }
    screen->hideAll();
    state.SetLabel("time per frame");
}

} // namespace

BENCHMARK(BM_WindowUpdateFullCanvas)->Unit(benchmark::kMicrosecond);
