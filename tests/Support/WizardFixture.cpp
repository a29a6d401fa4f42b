/*
 * Sets up a wizard over the window's root screen that talks to a mock printer service, and gives
 * tests knob-driven ways to walk through its pages. SetUp registers the beeper and build-plate
 * answers, creates the wizard and then syncs the bus, so the wizard's subscriptions are active
 * before a test starts a procedure. Procedures are driven through the procedures helper, and
 * messagesTo reads the procedure messages back from its answers. expectStepTable walks a table row
 * by row: it reports each step, checks the page that comes to the front, then presses it through
 * and checks the message it sent.
 */
#include "WizardFixture.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/MultiButtonMenu.h"
#include "Menus/Components/MultiPageInfoScreen.h"
#include "Support/ScreenProbe.h"
#include "Support/WidgetScreen.h"
#include "Wizards/Wizard.h"

#include <typeinfo>

namespace {

// Enough detents to reach any button of a page from anywhere on it.
constexpr int MAXIMUM_TURNS_TO_A_BUTTON = 40;

// A menu's title, or the first text the page shows.
std::string firstText(GuiScreen const* page)
{
    // A menu's title lives in its title bar rather than among its labels, so menus are read there
    // first.
    if (auto const* menu = dynamic_cast<MultiButtonMenu const*>(page)) {
        return menu->getTitleBar()->getText().toUtf8();
    }
    for (std::string const& label : ScreenProbe::labels(page)) {
        // Empty labels are skipped; a page that has no labels, or only empty ones, yields an empty
        // string.
        if (!label.empty()) {
            return label;
        }
    }
    return std::string();
}

} // namespace

void WizardFixture::SetUp()
{
    WidgetScreen::prepareFontsAndPictures();
    services.addMethod(DBusBeep::PATH, "beep", "ii", "");
    services.addProperties(DBusPrinterBed::PATH,
                           "{'current_temperature': dbus.Int32(24), 'target_temperature': dbus.Int32(0)}");
    // The wizard is created over the window's initial screen, which the fixture also keeps as
    // below.
    below = GuiWindow::getInstance()->getInitialScreen();
    wizard = new Wizard(below, KEY);
    // The round trip makes the wizard's match rules take effect before a test emits anything.
    PrivateBus::sync();
}

void WizardFixture::bringForward(GuiScreen* page, std::string const& step)
{
    wizard->addPage(step, page);
    // Starting the procedure at the step brings the page forward; clearing the calls afterwards
    // leaves only the calls the test itself causes.
    procedures.start(KEY, step);
    procedures.clearCalls();
}

std::string WizardFixture::printerObject()
{
    return "objects[" + MockService::quote(DBusPrinter::PATH) + "]";
}

GuiWindow* WizardFixture::window()
{
    return GuiWindow::getInstance();
}

Rectangle WizardFixture::rectOf(GuiWidget const* widget)
{
    return Rectangle(widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
}

std::string WizardFixture::message(std::string const& text)
{
    // Both arguments are passed through MockService::quote, so the text matches how the mock
    // records the call.
    return "messageProcedure(" + MockService::quote(KEY) + ", " + MockService::quote(text) + ")";
}

void WizardFixture::pressButton(std::string const& text)
{
    GuiScreen* page = window()->getActiveScreen();
    // Turning stops as soon as the focused text matches, or after MAXIMUM_TURNS_TO_A_BUTTON
    // detents.
    for (int turns = 0; turns < MAXIMUM_TURNS_TO_A_BUTTON && ScreenProbe::focused(page) != text; ++turns) {
        knob.turn(1);
    }
    // Checked before pressing, so a missing button fails here instead of pressing whatever has the
    // focus.
    ASSERT_EQ(ScreenProbe::focused(page), text);
    knob.press();
}

std::vector<std::string> WizardFixture::messagesTo(std::string const& key)
{
    std::string const prefix = "messageProcedure(" + MockService::quote(key) + ", ";
    std::vector<std::string> found;
    for (std::string const& call : procedures.answers()) {
        if (call.rfind(prefix, 0) == 0) {
            // Cuts off the prefix and the closing parenthesis, so a call messageProcedure(<key>,
            // <text>) yields <text> still in its quoted form.
            found.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
        }
    }
    return found;
}

void WizardFixture::expectStepTable(std::string const& key, std::vector<StepPage> const& table)
{
    for (StepPage const& row : table) {
        // A row with an empty step is labelled by its text instead, for the failure messages.
        std::string const where = *row.step != '\0' ? row.step : std::string("(behind) ") + row.text;
        if (*row.step != '\0') {
            // Only a non-empty step is reported. An empty one relies on the previous press having
            // closed the page in front.
            procedures.next(key, row.step);
        }
        GuiScreen* page = window()->getActiveScreen();
        ASSERT_NE(page, nullptr) << where;
        EXPECT_EQ(std::type_index(typeid(*page)), row.page) << where << ": a " << typeid(*page).name();
        EXPECT_EQ(ScreenProbe::progressbar(page) != nullptr, row.progress) << where;
        EXPECT_EQ(firstText(page), row.text) << where;
        // A row with neither a button nor a message only checks the page and is not pressed.
        if (*row.button == '\0' && *row.message == '\0') {
            continue;
        }
        procedures.clearCalls();
        auto press = [this, &row] {
            if (*row.button != '\0') {
                pressButton(row.button);
            } else {
                knob.press();
            }
        };
        auto* pages = dynamic_cast<MultiPageInfoScreen*>(page);
        // Every text page except the last is pressed through first, and none of these presses may
        // send a message; the final press is the one that answers.
        for (std::size_t i = 1; pages != nullptr && i < pages->getPageCount(); ++i) {
            press();
            EXPECT_EQ(messagesTo(key), std::vector<std::string>{}) << where << ": text page " << i;
        }
        press();
        std::vector<std::string> expected;
        if (*row.message != '\0') {
            // The expected message is quoted the same way as the results of messagesTo.
            expected.push_back(MockService::quote(row.message));
        }
        EXPECT_EQ(messagesTo(key), expected) << where;
    }
}
