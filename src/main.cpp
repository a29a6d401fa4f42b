#include "Gui/GuiFontFactory.h"
#include "Gui/GuiWindow.h"
#include "InputSystem.h"
#include "MainLoop.h"

#include <cstdio>

int main()
{
    GuiWindow* window = GuiWindow::getInstance();
    GuiFontFactory::registerFonts();
    std::fflush(stdout);

    InputSystem* input = InputSystem::getInstance();
    MainLoop loop([window, input] {
        input->update();
        window->update();
    });
    loop.run();
}
