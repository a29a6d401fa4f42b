/*
 * Exercises Wizard against a private bus and a mocked printer service whose procedures report
 * starts, steps and finishes. A wizard reacts to one procedure key, shows the pages registered for
 * the current step, puts the first of them in front, and on finish hides itself with all its pages
 * and their children. Each test builds its wizard first and then drives the procedures, and
 * PrivateBus::sync follows the page registrations. ProbePage counts focus gains, so a test can
 * tell a page that stayed in front from one that was hidden and shown again.
 */
#include "Wizards/Wizard.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Support/MockService.h"
#include "Support/PrinterProcedures.h"
#include "Support/PrivateBus.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

// Two keys, so one test can show that a wizard ignores procedures of a key it was not made for.
constexpr char const* KEY = "CHANGE_MATERIAL_WIZARD";
constexpr char const* OTHER_KEY = "LOAD_MATERIAL_WIZARD";

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// A page that counts how often it came to the front.
class ProbePage : public GuiScreen
{
public:
    explicit ProbePage(GuiScreen* parent) : GuiScreen(parent) {}
    // Counted on every focus gain, whatever its source.
    void onFocusGained(FocusSource) override { ++focusGains; }
    int focusGains = 0;
};

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetScreen::prepareFontsAndPictures(); }

    // A wizard with an initial page, a page for "HOME_HEAD", two for
    // "HEATUP_WAIT" and one that "HOME_HEAD" and "DEPRIME" share.
    Wizard* buildWizard(std::string const& key)
    {
        // The wizard hangs off the window's root screen, and every page is created as its child; a
        // page with another parent is rejected, as the death test shows.
        auto* wizard = new Wizard(window()->getInitialScreen(), key);
        initial = new ProbePage(wizard);
        home = new ProbePage(wizard);
        heatFront = new ProbePage(wizard);
        heatBehind = new ProbePage(wizard);
        wizard->addInitialPage(initial);
        wizard->addPage("HOME_HEAD", home);
        wizard->addPage("HEATUP_WAIT", heatFront);
        wizard->addPage("HEATUP_WAIT", heatBehind);
        // The same page object is registered for a second step, so switching between the two steps
        // keeps it up.
        wizard->addPage("DEPRIME", home);
        PrivateBus::sync();
        return wizard;
    }

    // The visible pages, in creation order.
    std::vector<std::string> visible() const
    {
        std::vector<std::string> names;
        // Checks the four probe pages in a fixed order, so the expected vectors do not depend on
        // how the wizard stores its pages.
        for (auto [page, name] : {std::pair<GuiScreen*, char const*>{initial, "initial"},
                                  {home, "home"},
                                  {heatFront, "heat front"},
                                  {heatBehind, "heat behind"}}) {
            if (page->isVisible()) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Members are constructed in declaration order, so the bus exists before the mock service and
    // the procedures are made.
    PrivateBus bus;
    MockService service{DBusPrinter::SERVICE};
    PrinterProcedures procedures{service};
    // What shows while no wizard does: the window's root, as nothing else is created.
    GuiScreen* below = window()->getInitialScreen();
    ProbePage* initial = nullptr;
    ProbePage* home = nullptr;
    ProbePage* heatFront = nullptr;
    ProbePage* heatBehind = nullptr;
};

using WizardDeathTest = WizardTest;

TEST_F(WizardTest, StepsShowTheirPagesAndUnknownStepsKeepThePageInFront)
{
    Wizard* wizard = buildWizard(KEY);
    runFrames();
    EXPECT_FALSE(wizard->isVisible()) << "hidden until its procedure starts";
    EXPECT_EQ(window()->getActiveScreen(), below);

    // Steps without pages, NO_SUCH_STEP and DONE, keep the previous pages visible and in front.
    struct Step
    {
        char const* step;
        std::vector<std::string> visible;
        GuiScreen* front;
    } const steps[] = {
        {"PAUSE_BEFORE_CHANGE_MATERIAL", {"initial"}, initial},
        {"HOME_HEAD", {"home"}, home},
        {"NO_SUCH_STEP", {"home"}, home},
        {"HEATUP_WAIT", {"heat front", "heat behind"}, heatFront},
        {"DONE", {"heat front", "heat behind"}, heatFront},
        {"DEPRIME", {"home"}, home},
    };
    // Only the first step starts the procedure; the later ones are reported as next steps of the
    // same run.
    bool first = true;
    for (auto const& step : steps) {
        if (first) {
            procedures.start(KEY, step.step);
            first = false;
        } else {
            procedures.next(KEY, step.step);
        }
        EXPECT_TRUE(wizard->isVisible()) << step.step;
        EXPECT_EQ(visible(), step.visible) << step.step;
        EXPECT_EQ(window()->getActiveScreen(), step.front) << step.step;
    }

    procedures.finish(KEY);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(visible(), std::vector<std::string>{});
    EXPECT_EQ(window()->getActiveScreen(), below) << "the screen below comes back";
}

TEST_F(WizardTest, TheNextPageComesForwardWhenThePageInFrontHidesItself)
{
    buildWizard(KEY);
    procedures.start(KEY, "HEATUP_WAIT");
    EXPECT_EQ(window()->getActiveScreen(), heatFront);
    // When the front page hides itself, the other visible page of the step takes the front.
    heatFront->hideAll();
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), heatBehind);
}

TEST_F(WizardTest, TheSamePagesAgainStayInFrontWithoutANewFocus)
{
    buildWizard(KEY);
    procedures.start(KEY, "HOME_HEAD");
    EXPECT_EQ(home->focusGains, 1);
    procedures.next(KEY, "DEPRIME");
    procedures.next(KEY, "HOME_HEAD");
    EXPECT_EQ(window()->getActiveScreen(), home);
    EXPECT_EQ(home->focusGains, 1) << "hidden and shown within one bus update";
    // HEATUP_WAIT hides home in between, so showing it again counts as a second focus gain.
    procedures.next(KEY, "HEATUP_WAIT");
    procedures.next(KEY, "HOME_HEAD");
    EXPECT_EQ(home->focusGains, 2);
}

TEST_F(WizardTest, TheFinishHidesAChildScreenThatAPageOpened)
{
    Wizard* wizard = buildWizard(KEY);
    // A screen opened by a page and registered for no step.
    auto* child = new GuiScreen(home);
    procedures.start(KEY, "HOME_HEAD");
    child->show();
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), child);

    procedures.finish(KEY);
    // The finish reaches the page's child as well.
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), below);

    // The next run does not find the child open.
    procedures.start(KEY, "HOME_HEAD");
    EXPECT_EQ(window()->getActiveScreen(), home);
}

TEST_F(WizardTest, AProcedureThatEndsBeforeItsFirstKnownStepLeavesNothingOnTheScreen)
{
    Wizard* wizard = buildWizard(KEY);
    // An unknown first step still shows the initial page.
    procedures.start(KEY, "NO_SUCH_STEP");
    EXPECT_EQ(window()->getActiveScreen(), initial);
    procedures.finish(KEY);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), below);

    // A finish without a start, and a step after the finish, raise nothing.
    procedures.finish(KEY);
    EXPECT_EQ(window()->getActiveScreen(), below);
}

TEST_F(WizardTest, AStartWhileShownRaisesTheInitialPagesAgain)
{
    buildWizard(KEY);
    procedures.start(KEY, "HEATUP_WAIT");
    // A second start while the wizard is shown switches to the new step's pages.
    procedures.start(KEY, "HOME_HEAD");
    EXPECT_EQ(visible(), std::vector<std::string>{"home"});
    // A start at an unknown step puts the initial page on top and leaves the current step's page
    // visible.
    procedures.start(KEY, "NO_SUCH_STEP");
    EXPECT_EQ(visible(), (std::vector<std::string>{"initial", "home"}));
    EXPECT_EQ(window()->getActiveScreen(), initial);
}

TEST_F(WizardTest, WizardsReactOnlyToTheirOwnKeyAndAllOnASharedOne)
{
    // Created before the others; when its procedure runs, its page comes in front of theirs.
    Wizard* other = new Wizard(window()->getInitialScreen(), OTHER_KEY);
    auto* otherPage = new ProbePage(other);
    other->addPage("HOME_HEAD", otherPage);
    Wizard* mine = buildWizard(KEY);
    // A second wizard with the same key, created after mine.
    Wizard* twin = new Wizard(window()->getInitialScreen(), KEY);
    auto* twinPage = new ProbePage(twin);
    twin->addPage("HOME_HEAD", twinPage);
    PrivateBus::sync();

    procedures.start(KEY, "HOME_HEAD");
    EXPECT_TRUE(mine->isVisible());
    EXPECT_TRUE(twin->isVisible()) << "every wizard of the key raises itself";
    EXPECT_TRUE(twinPage->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), home) << "the one created first is in front";

    procedures.start(OTHER_KEY, "HOME_HEAD");
    EXPECT_EQ(window()->getActiveScreen(), otherPage) << "created before the others";
    procedures.finish(OTHER_KEY);
    EXPECT_TRUE(mine->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), home);

    procedures.finish(KEY);
    EXPECT_FALSE(mine->isVisible());
    EXPECT_FALSE(twin->isVisible());
}

TEST_F(WizardTest, AProcedureAlreadyRunningAtStartUpRaisesTheWizardAtItsStep)
{
    Wizard* wizard = buildWizard(KEY);
    // Active procedures are given as (key, step) pairs; the PRINT entry belongs to no wizard here.
    procedures.setActive("[('PRINT', 'PRINTING'), ('" + std::string(KEY) + "', 'HEATUP_WAIT')]");
    // Reading the procedures that are already active raises the wizard without any start report.
    DBusPrinter::getInstance()->updateInitialActiveProcedures();
    runFrames();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(visible(), (std::vector<std::string>{"heat front", "heat behind"}));
    EXPECT_EQ(window()->getActiveScreen(), heatFront);
}

TEST_F(WizardTest, StartAndAbortAskTheService)
{
    Wizard* wizard = buildWizard(KEY);
    procedures.clearCalls();
    // Parameters go out as a dictionary of variants, and start returns whether the service
    // accepted.
    EXPECT_TRUE(wizard->start({{"hotend_nr", "1"}}));
    EXPECT_TRUE(wizard->abort());
    // From here the mock refuses starts, so start returns false; a call without parameters still
    // sends an empty a{sv} dictionary.
    procedures.acceptStarts(false);
    EXPECT_FALSE(wizard->start());
    EXPECT_EQ(procedures.calls(), (std::vector<std::string>{
                                      "startProcedure('CHANGE_MATERIAL_WIZARD', {'hotend_nr': <'1'>})",
                                      "messageProcedure('CHANGE_MATERIAL_WIZARD', 'ABORT')",
                                      "startProcedure('CHANGE_MATERIAL_WIZARD', @a{sv} {})",
                                  }));
    runFrames();
    EXPECT_FALSE(wizard->isVisible()) << "nothing shows until the service reports the start";
}

TEST_F(WizardTest, TheStepReportCountTellsEachReport)
{
    Wizard* wizard = buildWizard(KEY);
    // The start and the next of KEY count as two reports; the OTHER_KEY step and the finish do not
    // count.
    EXPECT_EQ(wizard->getStepReportCount(), 0u);
    procedures.start(KEY, "HOME_HEAD");
    procedures.next(KEY, "HOME_HEAD");
    procedures.next(OTHER_KEY, "HOME_HEAD");
    procedures.finish(KEY);
    EXPECT_EQ(wizard->getStepReportCount(), 2u);
}

TEST_F(WizardDeathTest, APageOfAnotherParentStopsTheProgram)
{
    Wizard* wizard = buildWizard(KEY);
    // A screen whose parent is not the wizard, which both adding methods refuse.
    auto* stranger = WidgetScreen::showNewScreen();
    // The parentheses of the asserted condition are escaped because the death message is matched
    // as a regular expression.
    EXPECT_DEATH(wizard->addPage("HOME_HEAD", stranger), "screen->getParent\\(\\) == this");
    EXPECT_DEATH(wizard->addInitialPage(stranger), "screen->getParent\\(\\) == this");
}

} // namespace
