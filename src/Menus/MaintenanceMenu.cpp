/*
 * Builds the maintenance menu and its sub-screens once. The entry list is rebuilt each time the
 * menu is shown, and when the printer service starts while the menu is visible, because the
 * calibration entry depends on the hot-end count and the fleet reset entry depends on a directory.
 * A confirmed factory reset asks the system service and shows a failure screen if that reports
 * false. A confirmed fleet reset clears the cluster and web authorisation settings and then
 * reboots. The firmware update check is requested once, at construction.
 */
#include "Menus/MaintenanceMenu.h"

#include "DBus/DBusCluster.h"
#include "DBus/DBusInterfaceHttpAuth.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "FileSystem.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/CalibrationMenu.h"
#include "Menus/CertificationsScreen.h"
#include "Menus/Components/BackConfirmScreen.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/DiagnosticsMenu.h"
#include "Menus/FirmwareUpdateMenu.h"
#include "Menus/MachineInfoScreen.h"
#include "Translation.h"
#include "Wizards/NozzleCleaningWizard.h"
#include "Wizards/WelcomeSetupWizard.h"

namespace {

int hotendCount()
{
    // Read fresh on every call, so the cached m_hotend_count is only as current as its last
    // refresh.
    return DBusPrinter::getInstance()->getProperty("hotend_count").getInt();
}

} // namespace

MaintenanceMenu::MaintenanceMenu(GuiScreen* parent) : MultiButtonMenu(parent), m_hotend_count(hotendCount())
{
    // The answer is then known when the update menu opens.
    DBusSystem::getInstance()->checkForFirmwareUpdates(CHECKED_RELEASE_TYPE);
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Maintenance"));

    // The sub-screens are created once as children of this menu; the entry actions only show them.
    m_firmware_update_menu = new FirmwareUpdateMenu(this);
    m_calibration_menu = new CalibrationMenu(this);
    m_diagnostics_menu = new DiagnosticsMenu(this);
    m_machine_info_screen = new MachineInfoScreen(this);
    m_certifications_screen = new CertificationsScreen(this);
    m_factory_reset_screen = new BackConfirmScreen(
        this,
        getTranslation("@info", "Reset to factory settings except for Hotcart and active leveling data."));
    m_fleet_reset_screen = new BackConfirmScreen(
        this, getTranslation(
                  "@info",
                  "Reset all Pelora Connect data, removing all connected printers and clearing the queue."));
    m_factory_reset_failed_screen =
        new InfoScreen(this, UnicodeString(),
                       getTranslation("@info", "The printer could not be reset to factory settings."));
    m_nozzle_cleaning_wizard = new NozzleCleaningWizard(this);

    // When factoryReset(false) returns false the failure screen comes up; on success nothing more
    // is done here.
    m_factory_reset_screen->setOnConfirmAnswer([this] {
        if (!DBusSystem::getInstance()->factoryReset(false)) {
            m_factory_reset_failed_screen->show();
        }
    });
    // Both settings resets are requested before rebootMachine, which is called last.
    m_fleet_reset_screen->setOnConfirmAnswer([] {
        DBusCluster::getInstance()->resetSettings();
        DBusInterfaceHttpAuth::getInstance()->resetSettings(WEB_API_RESET_TEXT);
        DBusSystem::getInstance()->rebootMachine();
    });
    // A printer service that comes (back) while the menu is up may bring
    // another Hotcart count.
    DBusPrinter::getInstance()->attachServiceStarted([this] {
        // A service start while the menu is hidden is ignored, since show reads the count again
        // anyway.
        if (isVisible()) {
            m_hotend_count = hotendCount();
            buildEntries();
        }
    });
    // Built once here, so the menu has entries even before its first show.
    buildEntries();
}

void MaintenanceMenu::show()
{
    // A printer service that came up late has filled the values by now.
    m_hotend_count = hotendCount();
    buildEntries();
    // The entries are rebuilt before the base show, so the menu appears with the current list.
    MultiButtonMenu::show();
}

void MaintenanceMenu::buildEntries()
{
    // Starts from an empty list each time, so repeated builds do not duplicate entries.
    m_listbox->clearEntries();
    addTextEntry(
        getTranslation("@item:inmenu new menu", "Update firmware"), UnicodeString(),
        [this] { m_firmware_update_menu->show(); },
        [] { return UnicodeString(DBusSystem::getInstance()->getVersion()); });
    addTextEntry(
        getTranslation("@item:inmenu new menu", "About this printer"), UnicodeString(),
        [this] { m_machine_info_screen->show(); },
        [] {
            return UnicodeString(DBusPrinter::getInstance()->getProperty("machine_type_name").getString());
        });
    addTextEntry(getTranslation("@action:inmenu", "Certifications"), UnicodeString(),
                 [this] { m_certifications_screen->show(); });
    UnicodeString const welcomeSetupTip = getTranslation("@info:tooltip", "User reset.");
    addTextEntry(
        getTranslation("@action:inmenu", "Welcome setup"), UnicodeString(),
        [] {
            // The one welcome setup, created at start-up, follows the procedure.
            if (WelcomeSetupWizard* setup = WelcomeSetupWizard::getInstance()) {
                // calledFromMenu is called only when the welcome setup instance exists; the
                // procedure is started either way.
                setup->calledFromMenu();
            }
            DBusPrinter::getInstance()->startProcedure(WelcomeSetupWizard::PROCEDURE_KEY, {});
        },
        [welcomeSetupTip] { return welcomeSetupTip; });
    UnicodeString const factoryResetTip = getTranslation("@info:tooltip", "Factory reset.");
    addTextEntry(
        getTranslation("@action:inmenu", "Factory reset"), UnicodeString(),
        [this] { m_factory_reset_screen->show(); }, [factoryResetTip] { return factoryResetTip; });
    // The fleet reset entry appears only when the fleet-management directory exists on disk.
    if (FileSystem::exists(FLEET_MANAGEMENT_DIRECTORY)) {
        UnicodeString const fleetResetTip = getTranslation("@info:tooltip", "Clear all Pelora Connect data.");
        addTextEntry(
            getTranslation("@action:inmenu", "Pelora Connect reset"), UnicodeString(),
            [this] { m_fleet_reset_screen->show(); }, [fleetResetTip] { return fleetResetTip; });
    }
    UnicodeString const cleaningTip = getTranslation("@info:tooltip", "Assisted hot and cold pull.");
    addTextEntry(
        getTranslation("@action:inmenu", "Hotcart cleaning"), UnicodeString(),
        [this] { m_nozzle_cleaning_wizard->start(); }, [cleaningTip] { return cleaningTip; });
    // Calibration needs at least two hot ends and at least one offered calibration; with one hot
    // end the entry is left out.
    if (m_hotend_count > 1 && m_calibration_menu->hasCalibrations()) {
        addTextEntry(getTranslation("@item:inmenu new menu", "Calibration"), UnicodeString(),
                     [this] { m_calibration_menu->show(); });
    }
    addTextEntry(getTranslation("@item:inmenu new menu", "Diagnostics"), UnicodeString(),
                 [this] { m_diagnostics_menu->show(); });
    // The return entry always comes last.
    addReturnEntry();
}
