#include "DBus/Bus.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiFontFactory.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "InputSystem.h"
#include "MainLoop.h"
#include "Menus/FirmwareUpdateScreen.h"
#include "Menus/HttpApiAuthorizationScreen.h"
#include "Menus/MainMenu.h"
#include "Menus/MessageFromApiScreen.h"
#include "Menus/MessageScreen.h"
#include "Menus/ProgrammingHotcartsScreen.h"
#include "Menus/SplashScreen.h"
#include "Menus/SystemUpdateScreen.h"
#include "Menus/UpdateCompletedScreen.h"
#include "Translation.h"
#include "Wizards/AutoLevelBuildplateWizard.h"
#include "Wizards/CalibrateLiftingSwitchWizard.h"
#include "Wizards/ChangeMaterialWizard.h"
#include "Wizards/CheckCartridgeMaterialCompatibilityWizard.h"
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"
#include "Wizards/FactorySetupWizard.h"
#include "Wizards/ManualLevelBedAndNozzleWizard.h"
#include "Wizards/NozzleCleaningWizard.h"
#include "Wizards/WelcomeSetupWizard.h"
#include "Wizards/XyOffsetSettingsWizard.h"

#include <cstdio>

int main()
{
    // Standard output goes to the journal or a log file, not a terminal: each
    // diagnostic must be there when it happens, not when a buffer fills.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Before anything is built, so that every text is translated once, in the user's language.
    setLanguage(DBusSystem::getInstance()->getLanguage());
    if (DBusSystem::getInstance()->isDeveloperModeActive()) {
        GuiWindow::getInstance()->enableActivityIndicator();
    }
    GuiScreen* root = GuiWindow::getInstance()->getInitialScreen();
    GuiFontFactory::registerFonts();

    // The global screens live as long as the process. Creation order is
    // precedence: a visible screen covers every one created after it, so an
    // access request covers even a fault.
    new HttpApiAuthorizationScreen(root);
    new MessageScreen(root);
    new FirmwareUpdateScreen(root);
    auto* updateCompleted = new UpdateCompletedScreen(root);
    new SplashScreen(root);
    // One frame on the panel (the splash while the printer boots) before the
    // slower constructors run.
    GuiWindow::getInstance()->update();
    new ProgrammingHotcartsScreen(root);
    new SystemUpdateScreen(root);
    // Material procedures started from the web side or by the printer itself
    // come up on the panel.
    new ChangeMaterialWizard(root, ChangeMaterialWizard::LOAD, 1);
    new ChangeMaterialWizard(root, ChangeMaterialWizard::CHANGE, 1);
    new ChangeMaterialWizard(root, ChangeMaterialWizard::UNLOAD, 1);
    new CheckCartridgeMaterialCompatibilityWizard(root);
    new FactorySetupWizard(root);
    new WelcomeSetupWizard(root);
    // The menus that own these wizards show them only while they are open;
    // these come up on the panel whoever starts the procedure.
    new CalibrateLiftingSwitchWizard(root);
    new XyOffsetSettingsWizard(root);
    new ManualLevelBedAndNozzleWizard(root);
    new ChooseBedLevelCorrectionModeWizard(root);
    new AutoLevelBuildplateWizard(root);
    new NozzleCleaningWizard(root);

    if (DBusSystem::getInstance()->wasUpdateCompleted()) {
        updateCompleted->show();
    }
    new MessageFromApiScreen(root);
    auto* mainMenu = new MainMenu(root);
    mainMenu->show();

    // The screens that follow procedures take over those already running.
    DBusPrinter::getInstance()->updateInitialActiveProcedures();
    std::fflush(stdout);

    InputSystem* input = InputSystem::getInstance();
    GuiWindow* window = GuiWindow::getInstance();
    DBus::Bus* bus = DBus::Bus::getInstance();
    MainLoop loop(
        [input, window, bus] {
            input->update();
            window->update();
            bus->update();
        },
        {input, bus});
    loop.run();
}
