/*
 * Checks that the question page shows two buttons that each answer their own message, and that it
 * answers at most once per procedure step.
 */
#include "Wizards/WizardQuestionScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"

#include <string>
#include <vector>

namespace {

using WizardQuestionScreenTest = WizardFixture;

TEST_F(WizardQuestionScreenTest, EachButtonSendsItsMessageOncePerStep)
{
    // After the question come pairs of button text and message: NO answers REPEAT, and YES answers
    // CONTINUE.
    auto* page = new WizardQuestionScreen(wizard, "Is the pulled out filament clean?", "NO", "REPEAT", "YES",
                                          "CONTINUE");
    bringForward(page);
    EXPECT_EQ(widgetsOf<GuiButton>(page).at(0)->getText().toUtf8(), "YES");
    EXPECT_EQ(widgetsOf<GuiButton>(page).at(1)->getText().toUtf8(), "NO");

    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{}) << "nothing is focused before the knob turns";
    knob.turn(1);
    knob.press();
    knob.press();
    // FOCUS_SIZE steps move the focus from YES to NO, yet the press sends nothing because this
    // step already has its answer.
    knob.turn(GuiButton::FOCUS_SIZE);
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("CONTINUE")})
        << "the page stays up, but answers once until the next step";
    EXPECT_TRUE(page->isVisible());

    procedures.next(KEY, STEP);
    knob.press();
    EXPECT_EQ(procedures.answers(), (std::vector<std::string>{message("CONTINUE"), message("REPEAT")}));
}

} // namespace
