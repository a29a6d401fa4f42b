#include "BenchmarkEnvironment.h"
#include "DBus/Bus.h"
#include "Gui/GuiWindow.h"
#include "Menus/MainMenu.h"
#include "Menus/MessageScreen.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

// Developer mode with an address, and no fault at first.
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

// The screens as start-up builds them: the fault screen, then the main menu.
struct Screens
{
    MessageScreen* faults;
    MainMenu* menu;
};

Screens& screens()
{
    static Screens instance = [] {
        GuiWindow* window = BenchmarkEnvironment::window();
        BenchmarkEnvironment::registerFonts();
        BenchmarkEnvironment::installPictures();
        addServices();
        Screens built{new MessageScreen(window->getInitialScreen()),
                      new MainMenu(window->getInitialScreen())};
        PrivateBus::sync();
        return built;
    }();
    return instance;
}

// The main menu in developer mode with its first button focused: drawing,
// and the developer title's two bus calls once a second.
void BM_MainMenuFrame(benchmark::State& state)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    Screens& built = screens();
    built.menu->show();
    window->update();
    window->handleRotate(1);
    for (auto _ : state) {
        window->update();
    }
    state.SetLabel("time per frame");
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// A fault whose text is far too long for the label, scrolled half-way.
void BM_FaultWithALongTextFrame(benchmark::State& state)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    Screens& built = screens();
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += "frame " + std::to_string(i) + " lost; ";
    }
    BenchmarkEnvironment::services().emitSignal("/nl/orvane/printer", "onError", "iisa{sv}",
                                                "[dbus.Int32(4), dbus.Int32(-1), " +
                                                    MockService::quote(text) + ", {}]");
    PrivateBus::deliverUntil([&built] { return built.faults->isVisible(); });
    window->update();
    window->handleRotate(100);
    for (auto _ : state) {
        window->update();
    }
    state.SetLabel("time per frame");
}
BENCHMARK(BM_FaultWithALongTextFrame)->Unit(benchmark::kMicrosecond);

} // namespace
