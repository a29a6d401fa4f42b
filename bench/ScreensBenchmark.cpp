#include "BenchmarkEnvironment.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/Components/BackConfirmScreen.h"
#include "Menus/Components/BackContinueScreen.h"
#include "Menus/Components/CancelContinueScreen.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/MultiButtonMenu.h"
#include "Menus/Components/MultiPageInfoScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/Components/SettingScreen.h"
#include "Menus/Components/SkipContinueScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Menus/MainMenu.h"
#include "Menus/MessageScreen.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <functional>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

// One frame of every screen class of the program, each built with content
// that fills it and brought forward as the program brings it forward. A
// screen's frame is what the window's update costs while it has the focus:
// its onUpdate (with any bus calls it makes) and its drawing. Adding a screen
// is one row in screenRows().

namespace {

// A text that fills a dialog's label and makes it scroll.
UnicodeString const
    LONG_TEXT("The build plate is still warm from the last print. Remove the print carefully, "
              "then clean the plate with a dry cloth before the next print starts.");

// Developer mode with an address, an idle printer and no fault.
void addServices()
{
    static bool const added = [] {
        MockService& services = BenchmarkEnvironment::services();
        services.addMethodReturning("/nl/orvane/system", "isDeveloperModeActive", "", "b", "True");
        services.addMethodReturning("/nl/orvane/network", "getIPv4Address", "", "s", "'192.168.1.5'");
        services.addProperties("/nl/orvane/printer", "{'state': 'idle', 'job_state': 'none'}");
        services.addMethodReturning("/nl/orvane/printer", "getError", "", "iisa{sv}", "(255, 0, '', {})");
        return true;
    }();
    static_cast<void>(added);
}

// A setting as the system menus have them: a length in millimetres.
class LengthSetting : public SettingScreen
{
public:
    explicit LengthSetting(GuiScreen* parent)
        : SettingScreen(parent, UnicodeString("Retraction length"), UnicodeString("mm"), 1, 0.0, 20.0, 0.5)
    {}

protected:
    void onUpdateSystemState() override {}
    void onFetchValueFromSystem() override { setValue(6.5); }
};

struct ScreenRow
{
    char const* name;
    std::function<GuiScreen*(GuiScreen* root)> build;
    // Brings the built screen forward; show() when empty.
    std::function<void(GuiScreen* screen)> bringForward;
};

std::vector<ScreenRow> const& screenRows()
{
    static std::vector<ScreenRow> const rows{
        {"MainMenu", [](GuiScreen* root) { return new MainMenu(root); }, nullptr},
        {"MessageScreen", [](GuiScreen* root) { return new MessageScreen(root); },
         [](GuiScreen* screen) {
             // A fault far too long for the label, as the printer reports one.
             std::string text;
             for (int i = 0; i < 60; ++i) {
                 text += "frame " + std::to_string(i) + " lost; ";
             }
             BenchmarkEnvironment::services().emitSignal("/nl/orvane/printer", "onError", "iisa{sv}",
                                                         "[dbus.Int32(4), dbus.Int32(-1), " +
                                                             MockService::quote(text) + ", {}]");
             PrivateBus::deliverUntil([screen] { return screen->isVisible(); });
         }},
        {"InfoScreen",
         [](GuiScreen* root) { return new InfoScreen(root, UnicodeString("CLEAN PLATE"), LONG_TEXT); },
         nullptr},
        {"MultiPageInfoScreen",
         [](GuiScreen* root) {
             return new MultiPageInfoScreen(root, UnicodeString("WELCOME"),
                                            LONG_TEXT + UnicodeString("#pb#Second page.#pb#Third page."));
         },
         nullptr},
        {"TwoButtonScreen",
         [](GuiScreen* root) {
             return new TwoButtonScreen(root, LONG_TEXT, UnicodeString("LATER"), UnicodeString("NOW"), true);
         },
         nullptr},
        {"QuestionScreen", [](GuiScreen* root) { return new QuestionScreen(root, LONG_TEXT); }, nullptr},
        {"BackConfirmScreen", [](GuiScreen* root) { return new BackConfirmScreen(root, LONG_TEXT); },
         nullptr},
        {"BackContinueScreen", [](GuiScreen* root) { return new BackContinueScreen(root, LONG_TEXT); },
         nullptr},
        {"CancelContinueScreen", [](GuiScreen* root) { return new CancelContinueScreen(root, LONG_TEXT); },
         nullptr},
        {"SkipContinueScreen", [](GuiScreen* root) { return new SkipContinueScreen(root, LONG_TEXT); },
         nullptr},
        {"MultiButtonMenu",
         [](GuiScreen* root) {
             auto* menu = new MultiButtonMenu(root);
             menu->setTitle(UnicodeString("SYSTEM"));
             for (int i = 0; i < 10; ++i) {
                 auto* entry = new GuiListEntryText(UnicodeString("Entry number ") + UnicodeString(i) +
                                                        UnicodeString(" with a long name"),
                                                    ">");
                 entry->setMetaDataFunction(
                     [] { return UnicodeString("Nozzle 0.4 mm, PLA, 215 C, door closed"); });
                 menu->getListbox()->addEntry(entry);
             }
             return menu;
         },
         nullptr},
        {"SettingScreen", [](GuiScreen* root) { return new LengthSetting(root); }, nullptr},
    };
    return rows;
}

// Every row's screen is built once, on first use, under the window's root.
GuiScreen* builtScreen(ScreenRow const& row)
{
    static std::map<std::string, GuiScreen*> screens;
    GuiScreen*& screen = screens[row.name];
    if (screen == nullptr) {
        screen = row.build(BenchmarkEnvironment::window()->getInitialScreen());
        PrivateBus::sync();
    }
    return screen;
}

void screenFrame(benchmark::State& state, ScreenRow const& row)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    BenchmarkEnvironment::registerFonts();
    BenchmarkEnvironment::installPictures();
    addServices();
    GuiScreen* screen = builtScreen(row);
    if (row.bringForward) {
        row.bringForward(screen);
    } else {
        screen->show();
    }
    window->update();
    // The first widget forward and far down: selected texts scroll, and
    // past the delays everything that moves is moving.
    window->handleRotate(1);
    for (int frame = 0; frame < 200; ++frame) {
        window->update();
    }
    for (auto _ : state) {
        window->update();
    }
    screen->hideAll();
    state.SetLabel("time per frame");
}

[[maybe_unused]] bool const registered = [] {
    for (ScreenRow const& row : screenRows()) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + row.name).c_str(), screenFrame, row)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
