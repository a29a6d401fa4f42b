#pragma once

#include "Menus/Components/MultiButtonMenu.h"
#include "UnicodeString.h"

#include <cstdint>

class BackConfirmScreen;
class CalibrationMenu;
class CertificationsScreen;
class DiagnosticsMenu;
class FirmwareUpdateMenu;
class InfoScreen;
class MachineInfoScreen;
class NozzleCleaningWizard;

// What an owner does rarely: firmware updates, machine information,
// certification marks, the welcome setup again, factory reset, the
// fleet-management reset, Hotcart cleaning, calibrations and diagnostics. The entries are built when the menu
// is shown, from what the printer reports then.
class MaintenanceMenu : public MultiButtonMenu
{
public:
    // Present only on printers that take part in fleet management.
    static constexpr char const* FLEET_MANAGEMENT_DIRECTORY = "/usr/lib/python3/dist-packages/cluster";
    // What the web-interface authorisation service expects for its reset.
    static constexpr char const* WEB_API_RESET_TEXT = "HJCCXTA_TDGVBFCFB_ZMG:mimzqms";
    static constexpr char const* CHECKED_RELEASE_TYPE = "stable";

    explicit MaintenanceMenu(GuiScreen* parent);

    // Builds the entries from what the printer reports now.
    void show() override;

    FirmwareUpdateMenu* getFirmwareUpdateMenu() const { return m_firmware_update_menu; }
    DiagnosticsMenu* getDiagnosticsMenu() const { return m_diagnostics_menu; }
    NozzleCleaningWizard* getNozzleCleaningWizard() const { return m_nozzle_cleaning_wizard; }

private:
    void buildEntries();

    int m_hotend_count = 0;
    FirmwareUpdateMenu* m_firmware_update_menu;
    CalibrationMenu* m_calibration_menu;
    DiagnosticsMenu* m_diagnostics_menu;
    MachineInfoScreen* m_machine_info_screen;
    CertificationsScreen* m_certifications_screen;
    BackConfirmScreen* m_factory_reset_screen;
    BackConfirmScreen* m_fleet_reset_screen;
    InfoScreen* m_factory_reset_failed_screen;
    NozzleCleaningWizard* m_nozzle_cleaning_wizard;
};
