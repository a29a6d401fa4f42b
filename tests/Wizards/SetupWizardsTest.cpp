/*
 * Drives the welcome and factory setup wizards through their procedure steps. It checks what each
 * step puts in front, what button presses send back to the procedure, and how the screens those
 * presses open get closed. Each test builds a wizard on the window's initial screen and syncs the
 * private bus. It then starts, advances or finishes procedures through the fixture and reads the
 * front screen and the recorded messages. SetUp puts hotend metadata on the welcome procedure
 * before any wizard exists, and a canvas row is read to measure the progress bar the welcome setup
 * draws.
 */
#include "Gui/GuiWindow.h"
#include "Menus/Components/BackContinueScreen.h"
#include "Menus/Components/CancelContinueScreen.h"
#include "Menus/Components/SkipContinueScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Menus/LanguageMenu.h"
#include "Support/CanvasProbe.h"
#include "Support/GoldenFrame.h"
#include "Support/ScreenProbe.h"
#include "Support/SetupServices.h"
#include "Support/WizardFixture.h"
#include "Wizards/ChangeMaterialWizard.h"
#include "Wizards/FactorySetupWizard.h"
#include "Wizards/FirmwareUpdateWizard.h"
#include "Wizards/WelcomeSetupWizard.h"
#include "Wizards/WifiSetupWizard.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitForCartridgeScreen.h"
#include "Wizards/WizardWaitScreen.h"

#include <string>
#include <typeindex>
#include <vector>

namespace {

using Page = std::type_index;

// Procedure key of the welcome setup; the wizard reports it as its own key and the welcome tests
// pass it to every procedures call.
constexpr char const* WELCOME = "WELCOME_SETUP_WIZARD";

class SetupWizardsTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        time.set(500);
        // The 'SX 0.4' given here is the value the step table expects in the
        // CHOOSE_SUPPORT_OR_BUILD row and in the slot 2 texts.
        procedures.setMetaData(WELCOME, "{'next_expected_hotend_id': 'SX 0.4'}");
    }

    // The sync comes right after construction so that what the new wizard puts on the bus is
    // handled before a test starts a step.
    WelcomeSetupWizard* buildWelcomeSetup()
    {
        auto* setup = new WelcomeSetupWizard(window()->getInitialScreen());
        PrivateBus::sync();
        return setup;
    }
    GuiScreen* front() { return window()->getActiveScreen(); }
    // First label of the screen in front; at() throws when the screen has no label, which fails
    // the test instead of reading past the end.
    std::string frontText() { return ScreenProbe::labels(front()).at(0); }
    // Where the welcome setup's progress line ends, or -1 without one.
    static int progressLineEnd()
    {
        // Column 1 decides the result: when it is not '#', no bar is drawn and -1 comes back;
        // otherwise the result is the last column of the '#' run that starts there.
        std::string const line = CanvasProbe::row(3);
        std::size_t const end = line.find('.', 1);
        // Worked case: for a row " ###." the search finds '.' at 4 and the result is 3; a row that
        // is '#' to its end has no '.', so the result is its size minus 1.
        return line[1] != '#' ? -1 : static_cast<int>(end == std::string::npos ? line.size() : end) - 1;
    }

    // Second service mock, used to set system values such as the language and to read the network
    // mode changes the wifi step makes.
    SetupServices system;
};

TEST_F(SetupWizardsTest, TheFactorySetupCalibratesTheLiftSwitchOnTheWayToTheWelcomeSetup)
{
    auto* setup = new FactorySetupWizard(window()->getInitialScreen());
    PrivateBus::sync();
    EXPECT_EQ(setup->getProcedureKey(), "FACTORY_SETUP_WIZARD");
    procedures.start("FACTORY_SETUP_WIZARD", "PREPARING");
    // Each row lists a step, the page type expected in front at that step, a flag, its first text,
    // and two button strings the helper checks.
    expectStepTable("FACTORY_SETUP_WIZARD",
                    {
                        {"START", Page(typeid(WizardContinueScreen)), false,
                         "Welcome to the factory setup. Please calibrate the nozzle lifting switch.",
                         "CONTINUE", "CONTINUE"},
                    });
    // The calibration inside is in front while it runs.
    procedures.start("CALIBRATE_LIFTING_SWITCH_WIZARD", "WAIT_FOR_HOME");
    // typeid on the dereferenced pointer gives the dynamic type, so this checks the calibration's
    // own page class, not just GuiScreen.
    EXPECT_EQ(std::type_index(typeid(*front())), Page(typeid(CancelContinueScreen)));
    EXPECT_EQ(frontText(), "Move the lift switch on the side of the print head to point towards you.");
    procedures.finish("CALIBRATE_LIFTING_SWITCH_WIZARD");
    // Once the inner calibration finishes, the outer wizard's next step page is in front again.
    expectStepTable("FACTORY_SETUP_WIZARD",
                    {
                        {"WAIT_BEFORE_FINISHING", Page(typeid(WizardContinueScreen)), false,
                         "Onward to the welcome setup!", "CONTINUE", "CONTINUE"},
                    });
    procedures.finish("FACTORY_SETUP_WIZARD");
    // below is the fixture's screen under the wizard; finishing the procedure takes all of the
    // setup out of view.
    EXPECT_EQ(front(), below);
}

TEST_F(SetupWizardsTest, TheWelcomeSetupShowsEveryStepsPageAndSendsItsAnswer)
{
    auto* setup = buildWelcomeSetup();
    // getInstance returns the object just built, so the welcome setup is reachable without a
    // pointer.
    EXPECT_EQ(WelcomeSetupWizard::getInstance(), setup);
    EXPECT_EQ(setup->getProcedureKey(), WELCOME);
    procedures.start(WELCOME, "PREPARING");
    EXPECT_EQ(front(), setup) << "no page before the first step of the table";
    // START_LOAD_MATERIAL rows expect a plain GuiScreen with no text or buttons, and the firmware
    // step expects the firmware wizard itself in front.
    expectStepTable(
        WELCOME,
        {
            {"START", Page(typeid(BackContinueScreen)), false,
             "Welcome! In just a few steps we will help you set up your new Orvane.", "CONTINUE", "CONTINUE"},
            {"START2", Page(typeid(SkipContinueScreen)), false, "Let us start by inserting the Hotcarts.",
             "CONTINUE", "LOAD_HOTCARTS"},
            {"HOME_BED", Page(typeid(WizardConfirmScreen)), false,
             "Carefully open the print head fan bracket.", "CONFIRM", "CONTINUE"},
            {"WAIT_FOR_INSERT_CARTRIDGE_0", Page(typeid(WizardWaitForCartridgeScreen)), false,
             "Place Hotcart\nMX 0.4 in print head slot 1. You should hear a click.", "", ""},
            {"INSERT_CARTRIDGE_1", Page(typeid(WizardContinueScreen)), false,
             "MX 0.4 Hotcart detected in print head slot 1.", "CONTINUE", "CONTINUE"},
            {"CHOOSE_SUPPORT_OR_BUILD", Page(typeid(TwoButtonScreen)), false,
             "For the first run we will use Hotcart 2 for PVA material.", "CONTINUE", "SX 0.4"},
            {"WAIT_FOR_INSERT_CARTRIDGE_1", Page(typeid(WizardWaitForCartridgeScreen)), false,
             "Place Hotcart\nSX 0.4 in print head slot 2. You should hear a click.", "", ""},
            {"WAIT_AFTER_INSERT_CARTRIDGES", Page(typeid(WizardContinueScreen)), false,
             "SX 0.4 Hotcart detected in print head slot 2.", "CONTINUE", "CONTINUE"},
            {"CLOSE_FAN_BRACKET", Page(typeid(WizardConfirmScreen)), false,
             "Carefully close the print head fan bracket.", "CONFIRM", "CONTINUE"},
            {"EXPLAIN_LOAD_MATERIALS", Page(typeid(WizardContinueScreen)), false,
             "The next step is to\nload the printer\nwith materials.", "CONTINUE", "CONTINUE"},
            {"CHECK_RFID_TAGS_PRESENT", Page(typeid(WizardWaitScreen)), false,
             "Remove all materials from the spool holder.", "", ""},
            {"EXPLAIN_LOAD_MATERIAL_1", Page(typeid(WizardContinueScreen)), false,
             "We will start with the material for Hotcart 2.", "CONTINUE", "CONTINUE"},
            {"START_LOAD_MATERIAL_1", Page(typeid(GuiScreen)), false, "", "", ""},
            {"START_LOAD_MATERIAL_0", Page(typeid(GuiScreen)), false, "", "", ""},
            {"EXPLAIN_LOAD_MATERIAL_0", Page(typeid(WizardContinueScreen)), false,
             "Now we will insert the material for Hotcart 1.", "CONTINUE", "CONTINUE"},
            {"WIFI_SETUP", Page(typeid(SkipContinueScreen)), false,
             "Now we connect to a WiFi network. Skip to use a LAN cable or a USB drive.", "SKIP", "CONTINUE"},
            {"WAIT_FOR_FIRMWARE_UPDATE", Page(typeid(FirmwareUpdateWizard)), false,
             "Checking for Firmware updates...", "CANCEL", "CONTINUE"},
            {"FINISHED_WELCOME_SETUP", Page(typeid(WizardConfirmScreen)), false,
             "Setup finished! Print via Pelora or a USB drive.", "LET'S PRINT!", "CONTINUE"},
        });
    procedures.finish(WELCOME);
    EXPECT_EQ(front(), below);
}

TEST_F(SetupWizardsTest, TheLoadMaterialWizardInsideComesToTheFrontWhileItRuns)
{
    auto* setup = buildWelcomeSetup();
    procedures.start(WELCOME, "START_LOAD_MATERIAL_1");
    procedures.start("LOAD_MATERIAL_WIZARD", "PREPARING");
    // The inner wizard may show one of its own child screens or itself, so either counts as being
    // in front.
    EXPECT_TRUE(setup->getLoadMaterialWizard()->isChild(front()) ||
                front() == setup->getLoadMaterialWizard());
    procedures.finish("LOAD_MATERIAL_WIZARD");
    // Finishing the inner procedure hides it and leaves the welcome setup visible behind it.
    EXPECT_FALSE(setup->getLoadMaterialWizard()->isVisible());
    EXPECT_TRUE(setup->isVisible());
}

TEST_F(SetupWizardsTest, ChangingHotcartTwoToABuildMaterialAsksForConfirmation)
{
    buildWelcomeSetup();
    procedures.start(WELCOME, "CHOOSE_SUPPORT_OR_BUILD");
    GuiScreen* choice = front();
    // CHANGE on the two-button choice opens a confirmation in front of it instead of answering the
    // procedure.
    pressButton("CHANGE");
    EXPECT_EQ(frontText(), "You will need to\nload a material\nother than PVA.");
    pressButton("< RETURN");
    EXPECT_EQ(front(), choice);
    pressButton("CHANGE");
    procedures.clearCalls();
    // Calls are cleared so only the CONFIRM answer is counted; it sends the other Hotcart type,
    // quoted as a Python string.
    pressButton("CONFIRM");
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{"'MX 0.4'"});
    EXPECT_EQ(front(), choice->getParent()) << "both screens closed until the next step";

    // The confirmation left open is closed by the next step too.
    procedures.next(WELCOME, "CHOOSE_SUPPORT_OR_BUILD");
    // CHANGE here leaves a confirmation open, and the next step report alone must close it for the
    // cartridge page to be in front.
    pressButton("CHANGE");
    procedures.next(WELCOME, "WAIT_FOR_INSERT_CARTRIDGE_1");
    EXPECT_EQ(std::type_index(typeid(*front())), Page(typeid(WizardWaitForCartridgeScreen)));
}

TEST_F(SetupWizardsTest, SkippingTheHotcartsAsksOnceWithOneQuestionThatCloses)
{
    auto* setup = buildWelcomeSetup();
    // The question is fetched from the wizard before any step, so the same object is compared each
    // time it appears.
    WizardQuestionScreen* question = setup->getSkipHotcartsQuestion();
    procedures.start(WELCOME, "START2");
    EXPECT_EQ(frontText(), "Let us start by inserting the Hotcarts.");
    pressButton("SKIP");
    EXPECT_EQ(front(), question);
    EXPECT_EQ(frontText(), "When there are no Hotcarts in the printer we cannot print. Are you sure?");
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{}) << "skipping asks first";
    // RETURN on the question does not just close it: it sends START_WIZARD to the procedure.
    pressButton("< RETURN");
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{"'START_WIZARD'"});

    // The printer asks again; the same question comes, and CONFIRM skips.
    procedures.next(WELCOME, "START2");
    EXPECT_EQ(frontText(), "Let us start by inserting the Hotcarts.") << "the question waits behind the page";
    pressButton("SKIP");
    EXPECT_EQ(front(), question);
    procedures.clearCalls();
    pressButton("CONFIRM");
    // CONFIRM answers with the step to jump to, which skips the Hotcart steps.
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{"'WIFI_SETUP'"});
    procedures.next(WELCOME, "WIFI_SETUP");
    EXPECT_FALSE(question->isVisible()) << "the question ends with its step";
    // The WIFI_SETUP step's page is the wizard's wifi question, now in front.
    EXPECT_EQ(front(), setup->getWifiQuestion());

    // Continuing with the Hotcarts never shows it.
    procedures.next(WELCOME, "START2");
    procedures.clearCalls();
    pressButton("CONTINUE");
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{"'LOAD_HOTCARTS'"});
    // With no question opened, the setup itself stays in front after CONTINUE.
    EXPECT_EQ(front(), setup);
}

TEST_F(SetupWizardsTest, TheFirstPageReturnsToTheLanguageOrGivesUpWhenStartedFromTheMenu)
{
    auto* setup = buildWelcomeSetup();
    procedures.start(WELCOME, "START");
    // In a first run, RETURN on the first page opens the language menu and sends nothing.
    pressButton("< RETURN");
    EXPECT_EQ(front(), setup->getLanguageMenu());
    EXPECT_EQ(ScreenProbe::entries(front()).back(), "Turkish") << "no way back but a language";
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{});
    procedures.finish(WELCOME);

    // After calledFromMenu, the same RETURN ends the setup with ABORT and no language menu opens.
    setup->calledFromMenu();
    procedures.start(WELCOME, "START");
    procedures.clearCalls();
    pressButton("< RETURN");
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{"'ABORT'"});
    EXPECT_FALSE(setup->getLanguageMenu()->isVisible());
}

TEST_F(SetupWizardsTest, APrinterWithoutALanguageAsksForOneFirst)
{
    // The language is set before the wizard is built, so the START step goes straight to the
    // language menu.
    system.setSystem("language", "''");
    auto* setup = buildWelcomeSetup();
    procedures.start(WELCOME, "START");
    EXPECT_EQ(front(), setup->getLanguageMenu());
}

TEST_F(SetupWizardsTest, TheWifiSetupChosenStaysInFrontUntilItIsClosed)
{
    auto* setup = buildWelcomeSetup();
    procedures.start(WELCOME, "WIFI_SETUP");
    // CONTINUE both answers the procedure and opens the wifi wizard, which switches the network
    // into wifi setup mode with the hotspot name.
    pressButton("CONTINUE");
    EXPECT_EQ(messagesTo(WELCOME), std::vector<std::string>{"'CONTINUE'"});
    EXPECT_EQ(front(), setup->getWifiSetupWizard());
    EXPECT_EQ(system.networkChanges(), std::vector<std::string>{"setModeWifiSetup('KX-3d4e5f')"});
    // The firmware step arriving while the wifi wizard is open does not take the front from it.
    procedures.next(WELCOME, "WAIT_FOR_FIRMWARE_UPDATE");
    EXPECT_EQ(front(), setup->getWifiSetupWizard()) << "over the firmware page";
    // Cancelling the wifi wizard uncovers the firmware wizard of the current step.
    pressButton("CANCEL");
    EXPECT_EQ(front(), setup->getFirmwareUpdateWizard());
}

TEST_F(SetupWizardsTest, ASetupAbortedFromTheWebSideLeavesNothingOfItOnTheScreen)
{
    auto* setup = buildWelcomeSetup();
    struct Case
    {
        char const* step;
        char const* button; // pressed first, to open what the page opens
    } const cases[] = {
        {"START", "< RETURN"},
        {"START2", "SKIP"},
        {"CHOOSE_SUPPORT_OR_BUILD", "CHANGE"},
        {"WIFI_SETUP", "CONTINUE"},
        {"WAIT_FOR_FIRMWARE_UPDATE", ""},
    };
    // Each case opens whatever its page opens, checks that the setup owns the front, then finishes
    // the procedure from outside; nothing may remain, not even the progress bar. An empty button
    // means the page is checked just as it comes.
    for (auto const& c : cases) {
        procedures.start(WELCOME, c.step);
        if (*c.button != '\0') {
            pressButton(c.button);
        }
        EXPECT_NE(front(), setup) << c.step << ": something of the setup is in front";
        procedures.finish(WELCOME);
        EXPECT_EQ(front(), below) << c.step;
        EXPECT_EQ(progressLineEnd(), -1) << c.step;
    }
}

TEST_F(SetupWizardsTest, TheProgressLineCountsTheSetupsOwnPagesWhileItRuns)
{
    auto* setup = buildWelcomeSetup();
    // The expected widths divide by this page count, so it must be positive.
    int const total = setup->getTotalNrOfPages();
    ASSERT_GT(total, 0);
    EXPECT_EQ(progressLineEnd(), -1) << "no line before the setup starts";
    // Screens seen before the start are not the setup's.
    procedures.start("ANOTHER_PROCEDURE", "STEP");
    procedures.start(WELCOME, "START");
    // The bar spans 128 columns with integer division; with, say, 16 pages, one page seen ends it
    // at column 8.
    EXPECT_EQ(progressLineEnd(), 1 * 128 / total);
    procedures.next(WELCOME, "START2");
    procedures.next(WELCOME, "HOME_BED");
    // Three different pages have been seen, START, START2 and HOME_BED; with 16 pages that is
    // column 24.
    EXPECT_EQ(progressLineEnd(), 3 * 128 / total);
    EXPECT_GOLDEN_FRAME("welcome_setup_progress");
    // A page seen again does not count again.
    procedures.next(WELCOME, "START2");
    // START2 seen again keeps the count at three.
    EXPECT_EQ(progressLineEnd(), 3 * 128 / total);
    procedures.finish(WELCOME);
    // Finishing the procedure removes the bar.
    EXPECT_EQ(progressLineEnd(), -1);
}

} // namespace
