/*
 * Builds the first-run setup as pages registered under the printer service's step names: cartridge
 * insertion, material loading, a WiFi question, a firmware update and a closing confirmation.
 * Pages answer the procedure either by messaging it directly or through shared WizardAnswer
 * objects, and the base Wizard shows whichever pages the next reported step names. The
 * load-material wizard, language menu and WiFi setup are created before the pages, so they stand
 * in front of them while shown. The single-instance pointer is set last, after every page and the
 * page-count callbacks exist.
 */
#include "Wizards/WelcomeSetupWizard.h"

#include "Check.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Menus/Components/BackContinueScreen.h"
#include "Menus/Components/SkipContinueScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Menus/LanguageMenu.h"
#include "Translation.h"
#include "Wizards/ChangeMaterialWizard.h"
#include "Wizards/FirmwareUpdateWizard.h"
#include "Wizards/WifiSetupWizard.h"
#include "Wizards/WizardAnswer.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitForCartridgeScreen.h"
#include "Wizards/WizardWaitScreen.h"

#include <memory>

// Stays null until a constructor has finished, and the constructor refuses to run while it is
// already set.
WelcomeSetupWizard* WelcomeSetupWizard::s_instance = nullptr;

namespace {

// Named value for the wait screen's progress flag, which is passed as false at the spool-holder
// step.
constexpr bool NO_PROGRESS = false;

// Label for buttons that step back: the translated RETURN word after an arrow, built anew on each
// call.
UnicodeString returnText()
{
    return UnicodeString("< ") + getTranslation("@action:button short", "RETURN");
}

} // namespace

WelcomeSetupWizard::WelcomeSetupWizard(GuiScreen* parent)
    : Wizard(parent, PROCEDURE_KEY),
      m_load_material_wizard(new ChangeMaterialWizard(this, ChangeMaterialWizard::LOAD, 2)),
      m_language_menu(new LanguageMenu(this, false))
{
    // Only one setup may exist, because getInstance hands out this single static pointer.
    DISPLAY_CHECK(s_instance == nullptr);
    // A printer without a language asks for one first: the menu is in front
    // when the setup starts. Choosing one ends the process; the setup, still
    // running, comes back after the restart.
    if (DBusSystem::getInstance()->getLanguage().empty()) {
        m_language_menu->show();
    }
    // Created before the WiFi question and every other page, so the WiFi setup is in front of them
    // when the continue callback shows it.
    m_wifi_setup_wizard = new WifiSetupWizard(this);
    m_wifi_question = new SkipContinueScreen(
        this,
        getTranslation("@info", "Now we connect to a WiFi network. Skip to use a LAN cable or a USB drive."));
    // One answer for the question, whichever button: a second press before
    // the next step must not answer that step unseen.
    auto wifiAnswer = std::make_shared<WizardAnswer>(this);
    // Shows the WiFi setup before answering, so it is already in front when the service reports
    // its next step; skip only answers.
    m_wifi_question->setOnContinueAnswer([this, wifiAnswer] {
        m_wifi_setup_wizard->show();
        wifiAnswer->send("CONTINUE");
    });
    m_wifi_question->setOnSkipAnswer([wifiAnswer] { wifiAnswer->send("CONTINUE"); });
    addPage("WIFI_SETUP", m_wifi_question);

    // Creation order matters here: among pages visible at the same time, the one created first is
    // in front.
    addHotcartPages();
    addMaterialPages();
    m_firmware_update_wizard = new FirmwareUpdateWizard(this);
    addPage("WAIT_FOR_FIRMWARE_UPDATE", m_firmware_update_wizard);
    addPage("FINISHED_WELCOME_SETUP",
            new WizardConfirmScreen(
                this, getTranslation("@info", "Setup finished! Print via Pelora or a USB drive."), "CONTINUE",
                getTranslation("@action:button", "LET'S PRINT!")));

    // Asked once and registered under its step, so that it never outlives it.
    m_skip_hotcarts_question = new WizardQuestionScreen(
        this,
        getTranslation("@info", "When there are no Hotcarts in the printer we cannot print. Are you sure?"),
        returnText(), "START_WIZARD", getTranslation("@action:button short", "CONFIRM"), "WIFI_SETUP");
    // Shares the START2 step with the insert page, which was created earlier and so stays in front
    // of this question.
    addPage("START2", m_skip_hotcarts_question);

    DBusPrinter* printer = DBusPrinter::getInstance();
    // Each start of the procedure resets the display's page count to the number of registered
    // pages, and the finish callback turns the count off.
    printer->attachStartProcedure(PROCEDURE_KEY, [this](std::string const&) {
        GuiWindow::getInstance()->restartWelcomeSetupPageCount(getTotalNrOfPages());
    });
    printer->attachFinishedProcedure(PROCEDURE_KEY,
                                     [] { GuiWindow::getInstance()->disableWelcomeSetupPageCount(); });
    s_instance = this;
}

void WelcomeSetupWizard::addHotcartPages()
{
    auto* welcome = new BackContinueScreen(
        this,
        getTranslation("@info", "Welcome! In just a few steps we will help you set up your new Orvane."));
    // Back leaves the setup only when the maintenance menu started it; on first run it reopens the
    // language menu, which was created earlier and so is in front.
    welcome->setOnBackAnswer([this] {
        if (m_called_from_menu) {
            abort();
        } else {
            m_language_menu->show();
        }
    });
    // Messages the procedure directly, so every press sends CONTINUE.
    welcome->setOnContinueAnswer(
        [this] { DBusPrinter::getInstance()->messageProcedure(PROCEDURE_KEY, "CONTINUE"); });
    addPage("START", welcome);

    auto* insertHotcarts =
        new SkipContinueScreen(this, getTranslation("@info", "Let us start by inserting the Hotcarts."));
    // Hides the skip question that shares this step, so it cannot stay up if the next reported
    // step has no pages and the current pages are kept.
    insertHotcarts->setOnContinueAnswer([this] {
        m_skip_hotcarts_question->hideAll();
        DBusPrinter::getInstance()->messageProcedure(PROCEDURE_KEY, "LOAD_HOTCARTS");
    });
    // The question behind this page comes forward as it closes.
    insertHotcarts->setOnSkipAnswer([] {});
    addPage("START2", insertHotcarts);

    addPage("HOME_BED", new WizardConfirmScreen(
                            this, getTranslation("@info", "Carefully open the print head fan bracket."),
                            "CONTINUE", UnicodeString()));
    addPage("WAIT_FOR_INSERT_CARTRIDGE_0",
            new WizardWaitForCartridgeScreen(
                this, getTranslation(
                          "@info", "Place Hotcart\nMX 0.4 in print head slot 1. You should hear a click.")));
    addPage("INSERT_CARTRIDGE_1",
            new WizardContinueScreen(
                this, getTranslation("@info", "MX 0.4 Hotcart detected in print head slot 1."), "CONTINUE"));

    // Hotcart 2 takes PVA, unless the person changes it for a build material.
    auto* supportChoice = new TwoButtonScreen(
        this, getTranslation("@info", "For the first run we will use Hotcart 2 for PVA material."),
        getTranslation("@action:button short", "CHANGE"), getTranslation("@action:button short", "CONTINUE"),
        false);
    // Created after the choice, so while both are shown under one step the choice covers it;
    // CHANGE hides the choice to reveal this screen, and RETURN brings the choice back.
    auto* buildConfirmation = new TwoButtonScreen(
        this, getTranslation("@info", "You will need to\nload a material\nother than PVA."), returnText(),
        getTranslation("@action:button short", "CONFIRM"), false);
    // Shared by both screens, so the step is answered through a single WizardAnswer whichever
    // button is pressed.
    auto choiceAnswer = std::make_shared<WizardAnswer>(this);
    supportChoice->setOnLeftButton([supportChoice, buildConfirmation] {
        buildConfirmation->show();
        supportChoice->hideAll();
    });
    // Keeping the second cartridge for support sends SX 0.4 and leaves hiding the screens to the
    // next step's report.
    supportChoice->setOnRightButton([choiceAnswer] { choiceAnswer->send("SX 0.4"); });
    buildConfirmation->setOnLeftButton([supportChoice, buildConfirmation] {
        supportChoice->show();
        buildConfirmation->hideAll();
    });
    // Confirming a build material sends MX 0.4 and hides both screens at once.
    buildConfirmation->setOnRightButton([choiceAnswer, supportChoice, buildConfirmation] {
        choiceAnswer->send("MX 0.4");
        buildConfirmation->hideAll();
        supportChoice->hideAll();
    });
    addPage("CHOOSE_SUPPORT_OR_BUILD", supportChoice);
    // Under the same step, behind the choice, so that the next step hides it too.
    addPage("CHOOSE_SUPPORT_OR_BUILD", buildConfirmation);

    addPage("WAIT_FOR_INSERT_CARTRIDGE_1",
            new WizardWaitForCartridgeScreen(
                this, getTranslation("@info:status",
                                     "Place Hotcart\n{next_expected_hotend_id} in print head slot 2. "
                                     "You should hear a click.")));
    addPage("WAIT_AFTER_INSERT_CARTRIDGES",
            new WizardContinueScreen(
                this,
                getTranslation("@info:status",
                               "{next_expected_hotend_id} Hotcart detected in print head slot 2."),
                "CONTINUE"));
    addPage("CLOSE_FAN_BRACKET",
            new WizardConfirmScreen(this,
                                    getTranslation("@info", "Carefully close the print head fan bracket."),
                                    "CONTINUE", UnicodeString()));
}

void WelcomeSetupWizard::addMaterialPages()
{
    addPage("EXPLAIN_LOAD_MATERIALS",
            new WizardContinueScreen(
                this, getTranslation("@info", "The next step is to\nload the printer\nwith materials."),
                "CONTINUE"));
    addPage("CHECK_RFID_TAGS_PRESENT",
            new WizardWaitScreen(this, getTranslation("@info", "Remove all materials from the spool holder."),
                                 NO_PROGRESS));
    addPage("EXPLAIN_LOAD_MATERIAL_1",
            new WizardContinueScreen(
                this, getTranslation("@info", "We will start with the material for Hotcart 2."), "CONTINUE"));
    // The load-material wizard comes to the front while its procedure runs.
    addPage("START_LOAD_MATERIAL_1", new GuiScreen(this));
    // Both empty pages give the load steps pages of their own, so reporting those steps hides the
    // previous explanation; a step with no pages would leave it showing.
    addPage("START_LOAD_MATERIAL_0", new GuiScreen(this));
    addPage("EXPLAIN_LOAD_MATERIAL_0",
            new WizardContinueScreen(this,
                                     getTranslation("@info",
                                                    "Now we will insert the material for Hotcart 1.#pb#Take "
                                                    "the material spool and place it on the material guide."),
                                     "CONTINUE"));
}
