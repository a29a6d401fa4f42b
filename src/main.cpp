#include "Gui/GuiWindow.h"
#include "MainLoop.h"

#include <cstdio>

int main()
{
    GuiWindow* window = GuiWindow::getInstance();
    std::fflush(stdout);

    MainLoop loop([window] { window->update(); });
    loop.run();
}
