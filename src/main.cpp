#include "DBus/Bus.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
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

    // The screens that follow procedures take over those already running.
    DBusPrinter::getInstance()->updateInitialActiveProcedures();
    std::fflush(stdout);

    DBus::Bus* bus = DBus::Bus::getInstance();
    MainLoop loop([window, bus] {
        window->update();
        bus->update();
    });
    loop.run();
}
