#include "BenchmarkEnvironment.h"
#include "Clock.h"
#include "DBus/Bus.h"
#include "Gui/GuiWindow.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Wizards/WifiSetupWizard.h"
#include "Wizards/Wizard.h"
#include "Wizards/WizardWaitScreen.h"

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr char const* PRINTER = "/nl/orvane/printer";
constexpr char const* NETWORK = "/nl/orvane/network";
constexpr char const* KEY = "LOAD_MATERIAL_WIZARD";
constexpr std::uint64_t FRAME_MS = 25;

// A loading page with its progress bar in front, its metadata served by the
// double; everything else under the root is hidden.
WizardWaitScreen* waitingPage()
{
    static WizardWaitScreen* const page = [] {
        GuiWindow* window = BenchmarkEnvironment::window();
        BenchmarkEnvironment::registerFonts();
        MockService& services = BenchmarkEnvironment::services();
        services.addProperties(PRINTER, "{'state': 'idle', 'job_state': 'none'}");
        services.addMethodReturning(PRINTER, "getProcedureMetaData", "s", "a{sv}",
                                    "{'progress': 0.4, 'display_hotend_nr': dbus.Int32(2)}");
        auto* wizard = new Wizard(window->getInitialScreen(), KEY);
        auto* created = new WizardWaitScreen(wizard, "Loading material {display_hotend_nr}.", true);
        wizard->addPage("FORWARD_MATERIAL", created);
        PrivateBus::sync();
        services.emitSignal(PRINTER, "onProcedureStart", "ss",
                            "['LOAD_MATERIAL_WIZARD', 'FORWARD_MATERIAL']");
        PrivateBus::deliverUntil([created] { return created->isVisible(); });
        return created;
    }();
    // Screens of other benchmarks, created earlier, would cover the page.
    GuiScreen* root = BenchmarkEnvironment::window()->getInitialScreen();
    root->hideAll();
    root->show();
    page->getWizard()->show();
    page->show();
    BenchmarkEnvironment::window()->update();
    return page;
}

std::uint64_t simulatedNow = 0;

std::uint64_t simulatedMilliseconds()
{
    return simulatedNow;
}

// One frame of the page: its update (metadata from the cache, at most twice
// a second from the service), the dots of its tooltip and the drawing.
void BM_WaitingPageWithProgressFrame(benchmark::State& state)
{
    waitingPage();
    GuiWindow* window = BenchmarkEnvironment::window();
    for (auto _ : state) {
        window->update();
    }
    state.SetLabel("time per frame");
}
BENCHMARK(BM_WaitingPageWithProgressFrame)->Unit(benchmark::kMicrosecond);

// The bus calls to the object at path made by the screen in front while it
// rests: each iteration is one simulated second of frames at the main loop's
// pace, from the simulated time start.
void measureBusCallsAtRest(benchmark::State& state, std::uint64_t start, char const* path)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    MockService& services = BenchmarkEnvironment::services();
    simulatedNow = start;
    setMillisecondsSource(simulatedMilliseconds);
    services.clearCalls();
    std::int64_t seconds = 0;
    for (auto _ : state) {
        for (std::uint64_t elapsed = 0; elapsed < 1000; elapsed += FRAME_MS) {
            simulatedNow += FRAME_MS;
            window->update();
            DBus::Bus::getInstance()->update();
        }
        ++seconds;
    }
    setMillisecondsSource(nullptr);
    state.counters["bus_calls_per_second"] =
        static_cast<double>(services.calls(path).size()) / static_cast<double>(seconds);
    state.SetLabel("one simulated second of frames");
}

// The bus calls the waiting page makes while it rests.
void BM_WaitingPageBusCallsAtRest(benchmark::State& state)
{
    waitingPage();
    measureBusCallsAtRest(state, 10000000, PRINTER);
}
BENCHMARK(BM_WaitingPageBusCallsAtRest)->Unit(benchmark::kMillisecond);

// The WiFi setup waiting for the printer to join the chosen network, in
// front of everything else.
WifiSetupWizard* wifiSetup()
{
    static WifiSetupWizard* const setup = [] {
        BenchmarkEnvironment::registerFonts();
        MockService& services = BenchmarkEnvironment::services();
        services.addMethodReturning(NETWORK, "getMode", "", "s", "'WIFI SETUP'");
        services.addMethodReturning(NETWORK, "getWifiSetupState", "", "s", "'TRY TO CONNECT'");
        return new WifiSetupWizard(BenchmarkEnvironment::window()->getInitialScreen());
    }();
    GuiScreen* root = BenchmarkEnvironment::window()->getInitialScreen();
    root->hideAll();
    root->show();
    setup->show();
    BenchmarkEnvironment::window()->update();
    return setup;
}

// The bus calls of the WiFi setup at rest, per simulated second of frames.
void BM_WifiSetupBusCallsAtRest(benchmark::State& state)
{
    wifiSetup();
    measureBusCallsAtRest(state, 20000000, NETWORK);
}
BENCHMARK(BM_WifiSetupBusCallsAtRest)->Unit(benchmark::kMillisecond);

} // namespace
