#pragma once

#include "Wizards/Wizard.h"

class ChangeMaterialWizard;
class FirmwareUpdateWizard;
class LanguageMenu;
class SkipContinueScreen;
class WifiSetupWizard;
class WizardQuestionScreen;

// Follows the owner's first-run setup of a new printer: the language, the
// Hotcarts, the materials, the network and the firmware. While it runs, a
// line over the top of the display grows with every page seen. There is one,
// created at start-up; the maintenance menu starts it again.
//
// Its load-material wizard, language menu and WiFi setup are created before
// the pages, so each is in front of them while it is shown.
class WelcomeSetupWizard : public Wizard
{
public:
    static constexpr char const* PROCEDURE_KEY = "WELCOME_SETUP_WIZARD";

    // The one instance, or null before it is built. A second one is a
    // programming error that stops the process.
    static WelcomeSetupWizard* getInstance() { return s_instance; }

    explicit WelcomeSetupWizard(GuiScreen* parent);

    // Started from the maintenance menu: the first page's return button then
    // gives the setup up instead of asking for the language.
    void calledFromMenu() { m_called_from_menu = true; }

    ChangeMaterialWizard* getLoadMaterialWizard() const { return m_load_material_wizard; }
    LanguageMenu* getLanguageMenu() const { return m_language_menu; }
    WifiSetupWizard* getWifiSetupWizard() const { return m_wifi_setup_wizard; }
    SkipContinueScreen* getWifiQuestion() const { return m_wifi_question; }
    WizardQuestionScreen* getSkipHotcartsQuestion() const { return m_skip_hotcarts_question; }
    FirmwareUpdateWizard* getFirmwareUpdateWizard() const { return m_firmware_update_wizard; }

private:
    void addHotcartPages();
    void addMaterialPages();

    static WelcomeSetupWizard* s_instance;

    bool m_called_from_menu = false;
    ChangeMaterialWizard* m_load_material_wizard;
    LanguageMenu* m_language_menu;
    WifiSetupWizard* m_wifi_setup_wizard;
    SkipContinueScreen* m_wifi_question;
    FirmwareUpdateWizard* m_firmware_update_wizard = nullptr;
    WizardQuestionScreen* m_skip_hotcarts_question = nullptr;
};
