/*
 * Tests the firmware check page of the setup wizard. When it comes forward it asks the system
 * service for a stable release check. A signal answer then puts up the update question or the
 * result screen, and every button there sends CONTINUE to the setup procedure. SetUp adds the page
 * to the fixture's wizard, and SetupServices records system calls and delivers the answer signals.
 * The tests also check that answers for other release types, or answers arriving after the
 * procedure moved on, never reach the screen.
 */
#include "Wizards/FirmwareUpdateWizard.h"

#include "Gui/GuiWindow.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Support/ScreenProbe.h"
#include "Support/SetupServices.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"

#include <string>
#include <vector>

namespace {

class FirmwareUpdateWizardTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        page = new FirmwareUpdateWizard(wizard);
        PrivateBus::sync();
    }

    GuiScreen* front() { return window()->getActiveScreen(); }
    // Text of the first label on whatever screen is in front.
    std::string frontText() { return ScreenProbe::labels(front()).at(0); }

    // The system service's answer to a check, for a release type.
    void answer(std::string const& member, std::string const& releaseType)
    {
        // Only onHasNewFirmware carries a version, with signature ss; the others send just the
        // release type. For example, answer("onHasEqualFirmware", "stable") sends s with
        // ['stable'].
        bool const withVersion = member == "onHasNewFirmware";
        system.deliverSystemSignal(member, withVersion ? "ss" : "s",
                                   withVersion ? "['" + releaseType + "', '9.9.9']"
                                               : "['" + releaseType + "']");
    }

    SetupServices system;
    FirmwareUpdateWizard* page = nullptr;
};

TEST_F(FirmwareUpdateWizardTest, ChecksWhenItComesForwardAndCancelGoesOnWithoutWaiting)
{
    system.clearCalls();
    bringForward(page);
    EXPECT_EQ(front(), page);
    EXPECT_EQ(ScreenProbe::labels(page).at(0), "Checking for Firmware updates...");
    EXPECT_EQ(ScreenProbe::buttons(page), std::vector<std::string>{"CANCEL"});
    EXPECT_EQ(system.systemCalls(), std::vector<std::string>{"checkForFirmwareUpdates('stable')"});

    // The second press must not send again: CONTINUE goes out once until the procedure reports
    // another step.
    knob.press();
    knob.press();
    EXPECT_EQ(messagesTo(KEY), std::vector<std::string>{"'CONTINUE'"}) << "once until the next step";
    EXPECT_EQ(system.systemCalls(), std::vector<std::string>{"checkForFirmwareUpdates('stable')"})
        << "the check is not stopped";
}

TEST_F(FirmwareUpdateWizardTest, EachAnswerOffersItsScreenAndEveryButtonContinuesTheSetup)
{
    struct Case
    {
        char const* signal;
        char const* text;
        char const* button;
        bool updates;
    } const cases[] = {
        {"onHasNewFirmware", "New firmware found. It is advised to install this update on your printer.",
         "UPDATE", true},
        {"onHasNewFirmware", "New firmware found. It is advised to install this update on your printer.",
         "SKIP", false},
        {"onHasEqualFirmware", "You are running the latest firmware.", "CONTINUE", false},
        {"onFirmwareVersionLoadFailed", "Could not retrieve online update information.", "CONTINUE", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + " " + c.button);
        bringForward(page);
        system.clearCalls();
        // A new firmware answer brings up the update question; the equal and failed answers bring
        // up the shared result screen.
        GuiScreen* expected = std::string(c.signal) == "onHasNewFirmware"
                                  ? static_cast<GuiScreen*>(page->getUpdateQuestion())
                                  : page->getResultScreen();
        answer(c.signal, "stable");
        EXPECT_EQ(front(), expected);
        EXPECT_EQ(frontText(), c.text);
        // Only UPDATE must call startUpdate('stable'); SKIP and both CONTINUE buttons make no
        // system call.
        pressButton(c.button);
        EXPECT_EQ(messagesTo(KEY), std::vector<std::string>{"'CONTINUE'"});
        EXPECT_EQ(system.systemCalls(),
                  c.updates ? std::vector<std::string>{"startUpdate('stable')"} : std::vector<std::string>{});
        // Finishing lets the next case bring the page forward again from a fresh check.
        procedures.finish(KEY);
    }
}

TEST_F(FirmwareUpdateWizardTest, AFailedCheckReplacesAnOfferedUpdate)
{
    bringForward(page);
    answer("onHasNewFirmware", "stable");
    EXPECT_EQ(front(), page->getUpdateQuestion());
    // A failure arriving after an offer must hide the question and show the failure text in its
    // place.
    answer("onFirmwareVersionLoadFailed", "stable");
    EXPECT_FALSE(page->getUpdateQuestion()->isVisible());
    EXPECT_EQ(frontText(), "Could not retrieve online update information.");
}

TEST_F(FirmwareUpdateWizardTest, AnswersForOtherReleasesOrAfterThePageClosedNeverComeUp)
{
    bringForward(page);
    // Answers for the testing, internal and empty release types must all be ignored while checking
    // for stable.
    answer("onHasNewFirmware", "testing");
    answer("onHasEqualFirmware", "internal");
    answer("onFirmwareVersionLoadFailed", "");
    EXPECT_EQ(front(), page) << "other release types are not this page's";

    // The person cancelled and the setup went on before the answer came.
    wizard->addPage("ANOTHER_STEP", new GuiScreen(wizard));
    procedures.next(KEY, "ANOTHER_STEP");
    EXPECT_FALSE(page->isVisible());
    answer("onHasNewFirmware", "stable");
    answer("onHasEqualFirmware", "stable");
    // Coming back to the firmware step must show the checking text again, not the late answers
    // delivered meanwhile.
    procedures.next(KEY, STEP);
    EXPECT_EQ(front(), page) << "a late answer is not shown the next time";
    EXPECT_EQ(ScreenProbe::labels(page).at(0), "Checking for Firmware updates...");
}

} // namespace
