/*
 * Builds the printer's services on the double and drives menus the way the program meets them.
 * Properties are Python dictionaries merged over defaults. announce() stores a change, signals it,
 * then pumps the private bus until a follow-up marker has reached the program's copy of the
 * object. Menus are opened, closed and selected through the knob and Knob::pass, so each step has
 * been through a full pass before a test inspects the screen. calls() reads the double's call log
 * and trims it for comparison.
 */
#include "MenuFixture.h"

#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/Components/MultiButtonMenu.h"
#include "Support/ScreenProbe.h"
#include "Support/WidgetScreen.h"

#include <map>

namespace {

std::string merged(std::string const& defaults, std::string const& overrides)
{
    // Keys in overrides replace those in defaults. For example, merged("{'state': 'idle'}",
    // "{'state': 'printing'}") gives state 'printing', while keys missing from overrides keep
    // their defaults.
    return "dict(" + defaults + ", **" + overrides + ")";
}

} // namespace

void MenuFixture::SetUp()
{
    // The fonts follow the language.
    services.addMethodReturning(DBusSystem::PATH, "getLanguage", "", "s", "'en'");
    services.addMethod(DBusBeep::PATH, "beep", "uu", "");
    WidgetScreen::prepareFontsAndPictures();
}

void MenuFixture::addPrinter(std::string const& printer, std::string const& bed, std::string const& head,
                             std::string const& slot0, std::string const& slot1)
{
    services.addProperties(DBusPrinter::PATH,
                           merged("{'state': 'idle', 'job_state': 'none', 'hotend_count': dbus.Int32(2), "
                                  "'feature_filament_flow_sensor': dbus.Int32(1)}",
                                  printer));
    services.addProperties(DBusPrinterBed::PATH,
                           merged("{'current_temperature': 22.0, 'target_temperature': 0.0, "
                                  "'pre_tune_target_temperature': 0.0, 'buildplate_type': 'glass', "
                                  "'buildplate_types': dbus.Array(['glass', 'aluminum'], signature='s')}",
                                  bed));
    services.addProperties(DBusPrinterHead::PATH, merged("{'cooling_fan_speed': 0.0}", head));
    std::string const slot =
        "{'is_present': dbus.Int32(1), 'current_temperature': 22.0, 'target_temperature': 0.0, "
        "'pre_tune_target_temperature': 0.0, 'material_guid': '', 'is_primed': dbus.Int32(1), "
        "'enable_flow_errors': dbus.Int32(1)}";
    // Both slots start from the same defaults, at PATH_PREFIX followed by 0 and 1, and each takes
    // its own overrides.
    services.addProperties(std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "0", merged(slot, slot0));
    services.addProperties(std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "1", merged(slot, slot1));
}

void MenuFixture::onObject(std::string const& path, std::string const& statement)
{
    // The statement sees the double's object at path as self; a Python error there throws from
    // services.run.
    services.run("self = objects[" + MockService::quote(path) + "]; " + statement);
}

void MenuFixture::announce(std::string const& path, std::string const& name, std::string const& pythonValue)
{
    // Only these five paths can be announced; any other path makes at() throw std::out_of_range.
    std::map<std::string, DBusObjectWithProperties*> const objects{
        {DBusPrinter::PATH, DBusPrinter::getInstance()},
        {DBusPrinterBed::PATH, DBusPrinterBed::getInstance()},
        {DBusPrinterHead::PATH, DBusPrinterHead::getInstance()},
        {std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "0", DBusPrinterHeadSlot::getInstance(0)},
        {std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "1", DBusPrinterHeadSlot::getInstance(1)},
    };
    DBusObjectWithProperties* object = objects.at(path);
    // A marker announced after the change tells when the change has arrived.
    int const marker = ++m_announcements;
    std::string const quotedName = MockService::quote(name);
    // The value is stored first so that later getProperties calls return it, then the change and
    // the marker are signalled in that order. Signals from one sender arrive in order, so once the
    // program holds the marker, it already has the change.
    onObject(path, "self.served_properties[" + quotedName + "] = " + pythonValue);
    services.emitSignal(path, "propertyChanged", "sv", "[" + quotedName + ", " + pythonValue + "]");
    services.emitSignal(path, "propertyChanged", "sv",
                        "['test_marker', dbus.Int32(" + std::to_string(marker) + ")]");
    EXPECT_TRUE(PrivateBus::deliverUntil([object, marker] {
        return object->getProperty("test_marker").getInt() == marker;
    })) << path
        << " " << name;
}

void MenuFixture::answerWrites(std::string const& path, Writes writes)
{
    std::string code;
    switch (writes) {
    case Writes::ACCEPTED:
        // Stores the value, signals the change on the double's interface and returns True.
        code = "self.served_properties[args[0]] = args[1]\n"
               "self.EmitSignal('nl.orvane', 'propertyChanged', 'sv', [args[0], args[1]])\n"
               "ret = True";
        break;
    case Writes::UNANNOUNCED:
        // Stores without any signal, so the program learns of the value only through a later
        // announce() or read.
        code = "self.served_properties[args[0]] = args[1]\nret = True";
        break;
    case Writes::REFUSED:
        code = "ret = False";
        break;
    }
    // setProperty takes a name and a variant and answers a boolean.
    services.addMethod(path, "setProperty", "sv", "b", code);
}

GuiScreen* MenuFixture::root()
{
    return GuiWindow::getInstance()->getInitialScreen();
}

void MenuFixture::open(GuiScreen* screen)
{
    screen->show();
    Knob::pass();
}

void MenuFixture::close(GuiScreen* screen)
{
    screen->hideAll();
    Knob::pass();
}

void MenuFixture::select(MultiButtonMenu* menu, int index)
{
    // A negative selected index, meaning nothing is selected, counts as 0. The knob turns by the
    // entry difference times FOCUS_POSITIONS_PER_ENTRY; for example, from 1 to 3 it turns 2 *
    // FOCUS_POSITIONS_PER_ENTRY steps. An equal index turns nothing and runs no pass.
    int const selected = std::max(0, menu->getListbox()->getSelectedIndex());
    if (index != selected) {
        knob.turn((index - selected) * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
    }
}

GuiListEntry* MenuFixture::entry(MultiButtonMenu* menu, int index)
{
    return menu->getListbox()->getEntries().at(static_cast<std::size_t>(index)).get();
}

std::vector<std::string> MenuFixture::texts(MultiButtonMenu* menu)
{
    return ScreenProbe::entries(menu);
}

std::vector<std::string> MenuFixture::descriptions(MultiButtonMenu* menu)
{
    return ScreenProbe::descriptions(menu);
}

std::string MenuFixture::shownDescription(MultiButtonMenu* menu)
{
    return menu->getListbox()->getDescription().toUtf8();
}

GuiScreen* MenuFixture::activeScreen()
{
    return GuiWindow::getInstance()->getActiveScreen();
}

std::vector<std::string> MenuFixture::calls()
{
    std::vector<std::string> result;
    for (std::string const& call : services.fullCalls()) {
        // "/path interface member(arguments)" without the interface.
        std::size_t const first = call.find(' ');
        std::size_t const second = call.find(' ', first + 1);
        // For "/a/b iface m(x)", first is 4 and second is 10; substr(second) keeps its leading
        // space, which gives "/a/b m(x)".
        std::string const shortened = call.substr(0, first) + call.substr(second);
        // rfind(..., 0) is a prefix test; calls that start with the beep path and "beep(" are
        // dropped.
        if (shortened.rfind(std::string(DBusBeep::PATH) + " beep(", 0) != 0) {
            result.push_back(shortened);
        }
    }
    return result;
}

std::vector<std::string> MenuFixture::callsOn(std::string const& path)
{
    // Unlike calls(), this keeps the knob's beeps and strips the path as well.
    return services.calls(path);
}
