#include "DBus/Bus.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiFontFactory.h"
#include "Gui/GuiWindow.h"
#include "InputSystem.h"
#include "MainLoop.h"
#include "Translation.h"

#include <cstdio>

int main()
{
    // Before anything is built, so that every text is translated once, in the user's language.
    setLanguage(DBusSystem::getInstance()->getLanguage());
    if (DBusSystem::getInstance()->isDeveloperModeActive()) {
        GuiWindow::getInstance()->enableActivityIndicator();
    }
    GuiWindow* window = GuiWindow::getInstance();
    GuiFontFactory::registerFonts();

    // The screens that follow procedures take over those already running.
    DBusPrinter::getInstance()->updateInitialActiveProcedures();
    std::fflush(stdout);

    InputSystem* input = InputSystem::getInstance();
    DBus::Bus* bus = DBus::Bus::getInstance();
    MainLoop loop([input, window, bus] {
        input->update();
        window->update();
        bus->update();
    });
    loop.run();
}
