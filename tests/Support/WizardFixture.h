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
protected:
    static constexpr char const* KEY = "PAGE_TEST_WIZARD";
    static constexpr char const* STEP = "PAGE_STEP";

    void SetUp() override;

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
