#pragma once

#include "DBus/DBusBeep.h"
#include "DBus/DBusMaterial.h"
#include "DBus/DBusPrinter.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWidget.h"
#include "Gui/Rectangle.h"
#include "Support/Knob.h"
#include "Support/MockService.h"
#include "Support/PrinterProcedures.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

class GuiWindow;
class Wizard;

// What tests of wizards and their pages share: the real fonts and pictures,
// a private bus with the printer service (procedures, build plate), the
// beeper and the material catalogue played by a double, a test clock, the
// knob, and a wizard that follows KEY.
class WizardFixture : public ::testing::Test
{
public:
    // One row of a wizard's step table as a person meets it: the page that
    // the step report brings to the front (a step of "" reports nothing: the
    // page behind the previous one comes forward), whether it shows a
    // progress bar, its first text (a menu's title), and the button that
    // answers with the message. A button of "" is pressed where the knob
    // is; a message of "" means the press sends none (nor does a page that
    // only waits, with neither).
    struct StepPage
    {
        char const* step;
        std::type_index page;
        bool progress;
        char const* text;
        char const* button;
        char const* message;
    };

protected:
    static constexpr char const* KEY = "PAGE_TEST_WIZARD";
    static constexpr char const* STEP = "PAGE_STEP";

    void SetUp() override;

    // Walks the table in order on the wizard of key, which is running: each
    // step's page, its text, and what its button sends to key (a page with
    // several text pages is pressed through all of them first).
    void expectStepTable(std::string const& key, std::vector<StepPage> const& table);
    // Turns the knob forward until the visible button with this text has the
    // focus, and presses it.
    void pressButton(std::string const& text);
    // The messages sent to key since the last clearCalls.
    std::vector<std::string> messagesTo(std::string const& key);

    // Registers the page under the step and brings it to the front by
    // starting the procedure there; the calls made until then are forgotten.
    void bringForward(GuiScreen* page, std::string const& step = STEP);

    // The printer object, as a Python expression for MockService::run.
    static std::string printerObject();
    static GuiWindow* window();
    static Rectangle rectOf(GuiWidget const* widget);
    // A message to KEY as the service receives it.
    static std::string message(std::string const& text);

    template <typename T>
    static std::vector<T*> widgetsOf(GuiScreen const* screen)
    {
        std::vector<T*> found;
        for (auto const& widget : screen->getWidgets()) {
            if (auto* typed = dynamic_cast<T*>(widget.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }

    TestClock time;
    PrivateBus bus;
    MockService services{
        std::vector<std::string>{DBusPrinter::SERVICE, DBusBeep::SERVICE, DBusMaterial::SERVICE}};
    PrinterProcedures procedures{services};
    Knob knob;
    // What shows while no wizard does: the window's root, as nothing else is
    // created. Every wizard of a test covers it, whenever it was created.
    GuiScreen* below = nullptr;
    Wizard* wizard = nullptr;
};
