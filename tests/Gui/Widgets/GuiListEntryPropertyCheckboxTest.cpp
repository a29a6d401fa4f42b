/*
 * Checks a checkbox entry bound to a printer property over a private bus: it reads the property
 * when built, a press flips it at once and sends setProperty with the new value, a propertyChanged
 * signal from the service overrides what it shows, and a signal arriving after the list has
 * dropped its entries is still delivered to the printer.
 */
#include "Gui/Widgets/GuiListEntryPropertyCheckbox.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/WidgetScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiListEntryPropertyCheckboxTest, FollowsThePropertyAndSendsTheToggledValue)
{
    PrivateBus bus;
    MockService printer(DBusPrinter::SERVICE);
    // The property starts at 1, so the box reads checked from construction.
    printer.addProperties(DBusPrinter::PATH, "{'enable_flow_errors': dbus.Int32(1)}");
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    auto* box =
        new GuiListEntryPropertyCheckbox(DBusPrinter::getInstance(), "enable_flow_errors", "Flow sensor");
    list->addEntry(box);
    EXPECT_TRUE(box->getValue()) << "read at construction";
    WidgetScreen::runFrames();
    // The bus is synced and the record cleared so that only calls caused by the press are
    // compared.
    PrivateBus::sync();
    printer.clearCalls();

    // A press toggles the box at once and sends the new value.
    GuiWindow::getInstance()->handleRotate(1);
    GuiWindow::getInstance()->handlePress();
    EXPECT_FALSE(box->getValue());
    EXPECT_EQ(printer.calls(DBusPrinter::PATH),
              std::vector<std::string>{"setProperty('enable_flow_errors', <0>)"});

    // A change made elsewhere wins over the shown value.
    printer.emitSignal(DBusPrinter::PATH, "propertyChanged", "sv",
                       "['enable_flow_errors', dbus.Int32(1, variant_level=1)]");
    // deliverUntil hands bus messages over until the box reads checked again.
    EXPECT_TRUE(PrivateBus::deliverUntil([box] { return box->getValue(); }));

    // Menus rebuild their entries; a change after that reaches no deleted entry.
    list->clearEntries();
    printer.emitSignal(DBusPrinter::PATH, "propertyChanged", "sv",
                       "['enable_flow_errors', dbus.Int32(0, variant_level=1)]");
    // The printer must still see the change to 0 after the entry is gone.
    EXPECT_TRUE(PrivateBus::deliverUntil(
        [] { return DBusPrinter::getInstance()->getProperty("enable_flow_errors").getInt() == 0; }));
}

} // namespace
