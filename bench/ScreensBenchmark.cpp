/*
 * Registers one benchmark per row of screenRows() while static objects are initialized, each
 * running screenFrame with its row. screenFrame sets up the shared fixtures and the mock replies
 * once, builds the row's screen once through a cache keyed by row name, clears the root, brings
 * the screen forward, checks it is in front, runs 200 frames to settle, then times window updates
 * and counts allocations. Rows run in registration order and share the window, the bus and the
 * printer's state, so a row that changes that state restores it through putBack.
 */
#include "AllocationCounter.h"
#include "BenchmarkEnvironment.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/BedTemperatureScreen.h"
#include "Menus/BedTypeMenu.h"
#include "Menus/BuildplateMenu.h"
#include "Menus/CalibrationMenu.h"
#include "Menus/CartridgeMenu.h"
#include "Menus/CertificationsScreen.h"
#include "Menus/Components/BackConfirmScreen.h"
#include "Menus/Components/BackContinueScreen.h"
#include "Menus/Components/CancelContinueScreen.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/MultiButtonMenu.h"
#include "Menus/Components/MultiPageInfoScreen.h"
#include "Menus/Components/PrinterSettingScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/Components/SettingScreen.h"
#include "Menus/Components/SkipContinueScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Menus/ConfirmLocalUpdateScreen.h"
#include "Menus/ConfirmSystemUpdateScreen.h"
#include "Menus/DiagnosticsMenu.h"
#include "Menus/DiagnosticsScreen.h"
#include "Menus/ExtrusionMenu.h"
#include "Menus/ExtrusionTestScreen.h"
#include "Menus/FanSpeedScreen.h"
#include "Menus/FirmwareUpdateMenu.h"
#include "Menus/FirmwareUpdateScreen.h"
#include "Menus/FrameLightBrightnessScreen.h"
#include "Menus/FrameLightMenu.h"
#include "Menus/HeaterPT100TestScreen.h"
#include "Menus/HotcartProfileScreen.h"
#include "Menus/HotendTemperatureScreen.h"
#include "Menus/HttpApiAuthorizationScreen.h"
#include "Menus/JobInfoScreen.h"
#include "Menus/LanguageMenu.h"
#include "Menus/LimitSwitchesScreen.h"
#include "Menus/LogFileCopyScreen.h"
#include "Menus/MachineInfoScreen.h"
#include "Menus/MainMenu.h"
#include "Menus/MaintenanceMenu.h"
#include "Menus/MaterialCartridgeMenu.h"
#include "Menus/MaterialMenu.h"
#include "Menus/MessageFromApiScreen.h"
#include "Menus/MessageScreen.h"
#include "Menus/MotionXySkipsTestScreen.h"
#include "Menus/MoveMaterialMenu.h"
#include "Menus/NetworkMenu.h"
#include "Menus/NetworkStateInfoScreen.h"
#include "Menus/NfcHardwareTestScreen.h"
#include "Menus/NfcReaderTestScreen.h"
#include "Menus/PostPrintingScreen.h"
#include "Menus/PrePrintingScreen.h"
#include "Menus/PrintheadMenu.h"
#include "Menus/PrintingDoneWaitForCleanScreen.h"
#include "Menus/PrintingMenu.h"
#include "Menus/ProgrammingHotcartsScreen.h"
#include "Menus/ReprintAfterAbortScreen.h"
#include "Menus/SplashScreen.h"
#include "Menus/SwitchingTestMenu.h"
#include "Menus/SystemMenu.h"
#include "Menus/SystemUpdateCheckScreen.h"
#include "Menus/SystemUpdateScreen.h"
#include "Menus/TuneCartridgeMenu.h"
#include "Menus/TunePrintMenu.h"
#include "Menus/TweakTemperatureScreen.h"
#include "Menus/UpdateCompletedScreen.h"
#include "Platform.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Wizards/AutoLevelBuildplateWizard.h"
#include "Wizards/CalibrateLiftingSwitchWizard.h"
#include "Wizards/CalibrateXyOffsetWizard.h"
#include "Wizards/ChangeHotendWizard.h"
#include "Wizards/ChangeMaterialWizard.h"
#include "Wizards/CheckCartridgeMaterialCompatibilityWizard.h"
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"
#include "Wizards/FactorySetupWizard.h"
#include "Wizards/FirmwareUpdateWizard.h"
#include "Wizards/ManualBedLevelWizard.h"
#include "Wizards/ManualLevelBedAndNozzleWizard.h"
#include "Wizards/ManualNozzleOffsetWizard.h"
#include "Wizards/NozzleCleaningWizard.h"
#include "Wizards/WelcomeSetupWizard.h"
#include "Wizards/WifiSetupWizard.h"
#include "Wizards/Wizard.h"
#include "Wizards/WizardAlphaNumericChoice.h"
#include "Wizards/WizardAnimatedContinueScreen.h"
#include "Wizards/WizardChangeSetting.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardMaterialSelection.h"
#include "Wizards/WizardMultipleChoiceMenu.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitAbortScreen.h"
#include "Wizards/WizardWaitForBuildplateScreen.h"
#include "Wizards/WizardWaitForCartridgeScreen.h"
#include "Wizards/WizardWaitScreen.h"
#include "Wizards/XyOffsetSettingsWizard.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

// One frame of every screen class of the program, each built with content
// that fills it and brought forward as the program brings it forward. A
// screen's frame is what the window's update costs while it has the focus:
// its onUpdate (with any bus calls it makes) and its drawing. Each row also
// reports the heap allocations a frame makes on average, and the heap that
// building and showing the screen took (fonts and pictures that it opens
// first included). Adding a screen is one row in screenRows().

namespace {

// A text that fills a dialog's label and makes it scroll.
UnicodeString const
    LONG_TEXT("The build plate is still warm from the last print. Remove the print carefully, "
              "then clean the plate with a dry cloth before the next print starts.");

// Developer mode with an address, an idle printer with two Hotcarts and
// without a fault, a procedure half-way with a hot end to name, a material
// catalogue, the frame light and the network's names.
void addServices()
{
    // Each reply is given as a D-Bus signature and a literal value; the signature fixes the type,
    // so getError's 'iisa{sv}' is two int32s, a string and a string-to-variant dictionary.
    static bool const added = [] {
        MockService& services = BenchmarkEnvironment::services();
        services.addMethodReturning("/nl/orvane/system", "isDeveloperModeActive", "", "b", "True");
        services.addMethodReturning("/nl/orvane/system", "getMachineName", "", "s", "'Workshop printer'");
        services.addMethodReturning("/nl/orvane/system", "getHostName", "", "s", "'orvane-3f2a'");
        services.addMethodReturning("/nl/orvane/network", "getIPv4Address", "", "s", "'192.168.1.5'");
        services.addMethodReturning("/nl/orvane/network", "getMode", "", "s", "'WIRELESS'");
        services.addMethodReturning("/nl/orvane/network", "getConnectedMethod", "", "s", "'WIRELESS'");
        services.addMethodReturning("/nl/orvane/network", "getNetworkName", "", "s", "'Workshop'");
        services.addMethodReturning("/nl/orvane/system", "getLanguage", "", "s", "'en'");
        services.addMethodReturning("/nl/orvane/network", "getWifiSetupState", "", "s", "'WAIT FOR NETWORK'");
        // An empty output signature makes the method answer with no value.
        services.addMethod("/nl/orvane/network", "setModeWifiSetup", "s", "");
        services.addMethodReturning("/nl/orvane/led", "getMainLightingUserBrightness", "", "d", "80.0");
        services.addMethodReturning("/nl/orvane/led", "getMainLightingModeFlag", "s", "b", "True");
        // The hotend_count of 2 matches the two slot objects registered below, and
        // movement_speed_modifier is the property the PrinterSettingScreen row edits.
        services.addProperties("/nl/orvane/printer", "{'state': 'idle', 'job_state': 'none', "
                                                     "'hotend_count': dbus.Int32(2), "
                                                     "'feature_filament_flow_sensor': dbus.Int32(1), "
                                                     "'movement_speed_modifier': 100.0, "
                                                     "'extrusion_amount_modifier': 100.0}");
        services.addProperties("/nl/orvane/printer/bed",
                               "{'current_temperature': 22.0, 'target_temperature': 0.0, "
                               "'pre_tune_target_temperature': 0.0, 'tune_offset_temperature': 0.0, "
                               "'buildplate_type': 'glass', "
                               "'buildplate_types': dbus.Array(['glass', 'aluminum'], signature='s')}");
        services.addProperties("/nl/orvane/printer/head/0", "{'cooling_fan_speed': 0.0}");
        // Both slots report a present, primed cartridge with material 'g-pla', which is also the
        // first entry of the manual-selection catalogue at the end.
        for (char const* slot : {"/nl/orvane/printer/head/0/slot/0", "/nl/orvane/printer/head/0/slot/1"}) {
            services.addProperties(slot, "{'is_present': dbus.Int32(1), 'current_temperature': 22.0, "
                                         "'target_temperature': 0.0, 'pre_tune_target_temperature': 0.0, "
                                         "'material_guid': 'g-pla', 'is_primed': dbus.Int32(1), "
                                         "'enable_flow_errors': dbus.Int32(1), "
                                         "'tune_offset_temperature': 0.0, 'ignore_flow_errors_until': 0.0}");
        }
        services.addMethodReturning("/nl/orvane/printer", "getXyOffsetIndexes", "", "a{sv}",
                                    "{'x': dbus.Int32(3), 'y': dbus.Int32(-2)}");
        services.addMethodReturning("/nl/orvane/printer", "hasBuildPlateLevelData", "", "b", "True");
        services.addMethodReturning("/nl/orvane/printer", "getError", "", "iisa{sv}", "(255, 0, '', {})");
        // Its display_hotend_nr key is the name in the placeholder of the WizardWaitScreen row's
        // text.
        services.addMethodReturning("/nl/orvane/printer", "getProcedureMetaData", "s", "a{sv}",
                                    "{'progress': 0.4, 'display_hotend_nr': dbus.Int32(1), "
                                    "'jobname': 'calibration_cube', 'time_remaining': 5400.0}");
        services.addMethodReturning("/nl/orvane/printer", "getHotendCartridgeProperty", "us", "v",
                                    "'AA 0.4'");
        services.addMethodReturning("/nl/orvane/material", "getMaterialNameFields", "s", "sss",
                                    "('Generic', 'PLA', 'Generic')");
        // The 'dd' signature makes the reply two doubles.
        services.addMethodReturning("/nl/orvane/nfc", "getMaterialAmount", "u", "dd", "(41250.0, 750000.0)");
        // A firmware check that answers later.
        services.addMethod("/nl/orvane/system", "checkForFirmwareUpdates", "s", "");
        services.addMethodReturning("/nl/orvane/printer", "startProcedure", "sa{sv}", "b", "True");
        services.addMethodReturning("/nl/orvane/printer", "messageProcedure", "ss", "b", "True");
        services.addMethodReturning(
            "/nl/orvane/material", "getMaterialsForManualSelection", "", "aa{ss}",
            "[{'guid': 'g-pla', 'brand': 'Generic', 'material': 'PLA', 'color': 'Generic'},"
            " {'guid': 'g-abs', 'brand': 'Generic', 'material': 'ABS', 'color': 'Generic'},"
            " {'guid': 'g-cpe', 'brand': 'Generic', 'material': 'CPE', 'color': 'Generic'}]");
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
    // onFetchValueFromSystem gives a fixed 6.5 rather than asking the bus, and onUpdateSystemState
    // does nothing, so this row's frames make no bus calls of the setting's own.
    void onUpdateSystemState() override {}
    void onFetchValueFromSystem() override { setValue(6.5); }
};

// One benchmark: how to build a screen and how to bring it forward and put it away again.
struct ScreenRow
{
    // Used as the benchmark's name after "BM_Frame/", as the key of the built-screen cache and,
    // for wizard pages, as the step key; two rows with one name would share one screen.
    char const* name;
    // Receives the window's root and returns the new screen; called at most once per name.
    std::function<GuiScreen*(GuiScreen* root)> build;
    // Brings the built screen forward; show() when empty.
    std::function<void(GuiScreen* screen)> bringForward;
    // Puts back what bringing it forward changed for the rows after it.
    std::function<void()> putBack = nullptr;
};

// The wizard of the wizard pages' rows. The printer is never asked to run
// its procedure: each page is shown as the step named after its row.
Wizard* benchWizard()
{
    // Allocated on first use under the root and never deleted; every wizardPage row adds its page
    // to this one wizard.
    static Wizard* const wizard =
        new Wizard(BenchmarkEnvironment::window()->getInitialScreen(), "BENCH_WIZARD");
    return wizard;
}

// Makes a row whose screen is a page of the shared wizard, registered under the row's name as its
// step key.
ScreenRow wizardPage(char const* name, std::function<GuiScreen*(Wizard* wizard)> build)
{
    return {name,
            [name, build](GuiScreen*) {
                // The page must exist before addPage can file it under its step key.
                GuiScreen* page = build(benchWizard());
                benchWizard()->addPage(name, page);
                return page;
            },
            [name](GuiScreen*) {
                // The wizard is shown first, then the page is chosen by step key; the screen
                // argument is not needed because the name already picks the page.
                benchWizard()->show();
                benchWizard()->showScreenWithStepKey(name);
            }};
}

// A wizard as the printer brings it forward: its procedure starts at the
// step, whose pages then show.
ScreenRow procedure(char const* name, std::function<GuiScreen*(GuiScreen* root)> build, std::string key,
                    std::string step)
{
    // The key and step are captured as strings by value, so the closure keeps its own copies after
    // the row table is built.
    return {name, std::move(build), [key, step](GuiScreen* wizard) {
                BenchmarkEnvironment::services().emitSignal(DBusPrinter::PATH, "onProcedureStart", "ss",
                                                            "[" + MockService::quote(key) + ", " +
                                                                MockService::quote(step) + "]");
                // The signal reaches the program only when the bus delivers it, so the wait ends
                // once the wizard's handling of the start has made it visible.
                PrivateBus::deliverUntil([wizard] { return wizard->isVisible(); });
            }};
}

// A printer's few cartridge profiles in the device tree.
void writeProfiles()
{
    // Runs inside the row's build, which builtScreen calls once per process, so the files exist
    // before the screen is constructed.
    std::string const folder = Platform::hostPath(ProgrammingHotcartsScreen::HOTCART_PROFILES_PATH);
    std::filesystem::create_directories(folder);
    for (char const* name : {"AA 0.4.JSON", "AA 0.8.JSON", "BB 0.4.JSON", "BB 0.8.JSON", "CC 0.6.JSON"}) {
        std::ofstream(folder + "/" + name) << "{}";
    }
}

// Sends procedure starts for key at step, in order, and waits until screen shows.
void startProcedures(GuiScreen* screen, std::vector<std::pair<std::string, std::string>> const& starts)
{
    // All starts are emitted before the single wait, so the program receives them in the order
    // given; for PrePrintingScreen that is the print procedure at RUN_PRE_PRINT_SETUP, then the
    // pre-print setup at HEATUP_HOTEND_WAIT_0.
    for (auto const& [key, step] : starts) {
        BenchmarkEnvironment::services().emitSignal(DBusPrinter::PATH, "onProcedureStart", "ss",
                                                    "[" + MockService::quote(key) + ", " +
                                                        MockService::quote(step) + "]");
    }
    PrivateBus::deliverUntil([screen] { return screen->isVisible(); });
}

// The printer's "state" as the printer changes it: served from now on and announced.
void setPrinterState(std::string const& state)
{
    MockService& services = BenchmarkEnvironment::services();
    // Assigning the served value makes later reads of 'state' return it, while the signal tells
    // the program's listeners.
    services.run("objects[" + MockService::quote(DBusPrinter::PATH) +
                 "].served_properties['state'] = " + MockService::quote(state));
    services.emitSignal(DBusPrinter::PATH, "propertyChanged", "sv",
                        "['state', dbus.String(" + MockService::quote(state) + ", variant_level=1)]");
    // The wait ends only when DBusPrinter's own value has changed, so menus read the new state
    // from the next frame on; the lambda keeps a copy of state.
    PrivateBus::deliverUntil(
        [state] { return DBusPrinter::getInstance()->getProperty("state").getString() == state; });
}

// The test menus of the diagnostics call back into the diagnostics menu.
DiagnosticsMenu* diagnosticsMenu()
{
    // Shared by the ExtrusionMenu and SwitchingTestMenu rows; it is a separate object from the
    // DiagnosticsMenu row's own screen, which that row builds for itself.
    static DiagnosticsMenu* const menu =
        new DiagnosticsMenu(BenchmarkEnvironment::window()->getInitialScreen());
    return menu;
}

std::vector<ScreenRow> const& screenRows()
{
    // Built on the first call, which the registration at the end of the file makes during static
    // initialization; the build and bringForward lambdas run only when a benchmark runs. Row order
    // is run order, which matters where bringing a row forward changes shared state.
    static std::vector<ScreenRow> const rows{
        {"MainMenu", [](GuiScreen* root) { return new MainMenu(root); }, nullptr},
        {"MessageScreen", [](GuiScreen* root) { return new MessageScreen(root); },
         [](GuiScreen* screen) {
             // A fault far too long for the label, as the printer reports one.
             std::string text;
             // Ten pieces of 14 characters for i below 10 and fifty of 15 characters after, 890
             // characters in all.
             for (int i = 0; i < 60; ++i) {
                 text += "frame " + std::to_string(i) + " lost; ";
             }
             // The error arrives as a signal with the same 'iisa{sv}' layout as the getError
             // reply, here with an empty dictionary.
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
             // The two #pb# markers split the text into the three pages that the texts themselves
             // name.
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
             // Ten entries make the list taller than the screen, so the rotation in screenFrame
             // selects an entry far down.
             auto* menu = new MultiButtonMenu(root);
             menu->setTitle(UnicodeString("SYSTEM"));
             for (int i = 0; i < 10; ++i) {
                 auto* entry = new GuiListEntryText(UnicodeString("Entry number ") + UnicodeString(i) +
                                                        UnicodeString(" with a long name"),
                                                    ">");
                 // The lambda builds a new string each time it is called, so if the menu calls it
                 // during frames, those allocations count in this row's figure.
                 entry->setMetaDataFunction(
                     [] { return UnicodeString("Nozzle 0.4 mm, PLA, 215 C, door closed"); });
                 menu->getListbox()->addEntry(entry);
             }
             return menu;
         },
         nullptr},
        {"SettingScreen", [](GuiScreen* root) { return new LengthSetting(root); }, nullptr},
        {"LanguageMenu", [](GuiScreen* root) { return new LanguageMenu(root, true); }, nullptr},
        {"CalibrationMenu", [](GuiScreen* root) { return new CalibrationMenu(root); }, nullptr},
        {"CertificationsScreen", [](GuiScreen* root) { return new CertificationsScreen(root); }, nullptr},
        {"ConfirmLocalUpdateScreen", [](GuiScreen* root) { return new ConfirmLocalUpdateScreen(root); },
         nullptr},
        {"ConfirmSystemUpdateScreen",
         [](GuiScreen* root) {
             return new ConfirmSystemUpdateScreen(root, FirmwareUpdateMenu::STABLE_RELEASE_TYPE);
         },
         nullptr},
        {"DiagnosticsMenu", [](GuiScreen* root) { return new DiagnosticsMenu(root); }, nullptr},
        {"DiagnosticsScreen", [](GuiScreen* root) { return new DiagnosticsScreen(root); }, nullptr},
        {"ExtrusionTestScreen", [](GuiScreen* root) { return new ExtrusionTestScreen(root); }, nullptr},
        {"FirmwareUpdateMenu", [](GuiScreen* root) { return new FirmwareUpdateMenu(root); }, nullptr},
        {"FirmwareUpdateScreen", [](GuiScreen* root) { return new FirmwareUpdateScreen(root); }, nullptr},
        {"HeaterPT100TestScreen", [](GuiScreen* root) { return new HeaterPT100TestScreen(root); }, nullptr},
        {"HttpApiAuthorizationScreen", [](GuiScreen* root) { return new HttpApiAuthorizationScreen(root); },
         nullptr},
        {"LimitSwitchesScreen", [](GuiScreen* root) { return new LimitSwitchesScreen(root); }, nullptr},
        {"LogFileCopyScreen", [](GuiScreen* root) { return new LogFileCopyScreen(root); }, nullptr},
        {"MachineInfoScreen", [](GuiScreen* root) { return new MachineInfoScreen(root); }, nullptr},
        {"MaintenanceMenu", [](GuiScreen* root) { return new MaintenanceMenu(root); }, nullptr},
        {"MessageFromApiScreen", [](GuiScreen* root) { return new MessageFromApiScreen(root); }, nullptr},
        {"MotionXySkipsTestScreen", [](GuiScreen* root) { return new MotionXySkipsTestScreen(root); },
         nullptr},
        {"NfcHardwareTestScreen", [](GuiScreen* root) { return new NfcHardwareTestScreen(root); }, nullptr},
        {"NfcReaderTestScreen", [](GuiScreen* root) { return new NfcReaderTestScreen(root); }, nullptr},
        {"SplashScreen", [](GuiScreen* root) { return new SplashScreen(root); }, nullptr},
        {"SystemUpdateCheckScreen",
         [](GuiScreen* root) {
             return new SystemUpdateCheckScreen(root, FirmwareUpdateMenu::STABLE_RELEASE_TYPE);
         },
         nullptr},
        {"SystemUpdateScreen", [](GuiScreen* root) { return new SystemUpdateScreen(root); }, nullptr},
        {"UpdateCompletedScreen", [](GuiScreen* root) { return new UpdateCompletedScreen(root); }, nullptr},
        {"ExtrusionMenu", [](GuiScreen* root) { return new ExtrusionMenu(root, diagnosticsMenu()); },
         nullptr},
        {"SwitchingTestMenu", [](GuiScreen* root) { return new SwitchingTestMenu(root, diagnosticsMenu()); },
         nullptr},
        {"SystemMenu", [](GuiScreen* root) { return new SystemMenu(root); }, nullptr},
        {"NetworkMenu", [](GuiScreen* root) { return new NetworkMenu(root); }, nullptr},
        {"NetworkStateInfoScreen", [](GuiScreen* root) { return new NetworkStateInfoScreen(root); }, nullptr},
        {"BuildplateMenu", [](GuiScreen* root) { return new BuildplateMenu(root); }, nullptr},
        {"BedTypeMenu", [](GuiScreen* root) { return new BedTypeMenu(root); }, nullptr},
        {"BedTemperatureScreen", [](GuiScreen* root) { return new BedTemperatureScreen(root); }, nullptr},
        {"PrintheadMenu", [](GuiScreen* root) { return new PrintheadMenu(root); }, nullptr},
        {"HotendTemperatureScreen", [](GuiScreen* root) { return new HotendTemperatureScreen(root, 1); },
         nullptr},
        {"FanSpeedScreen", [](GuiScreen* root) { return new FanSpeedScreen(root); }, nullptr},
        {"MaterialCartridgeMenu", [](GuiScreen* root) { return new MaterialCartridgeMenu(root); }, nullptr},
        {"MaterialMenu", [](GuiScreen* root) { return new MaterialMenu(root, 1); }, nullptr},
        {"CartridgeMenu", [](GuiScreen* root) { return new CartridgeMenu(root, 1); }, nullptr},
        {"MoveMaterialMenu", [](GuiScreen* root) { return new MoveMaterialMenu(root, 1); }, nullptr},
        {"HotcartProfileScreen",
         [](GuiScreen* root) {
             // The info text is the same cartridge name that getHotendCartridgeProperty answers.
             auto* screen = new HotcartProfileScreen(root);
             screen->setInfoText(UnicodeString("AA 0.4"));
             return screen;
         },
         nullptr},
        {"FrameLightMenu", [](GuiScreen* root) { return new FrameLightMenu(root); }, nullptr},
        {"FrameLightBrightnessScreen", [](GuiScreen* root) { return new FrameLightBrightnessScreen(root); },
         nullptr},
        {"TunePrintMenu", [](GuiScreen* root) { return new TunePrintMenu(root); }, nullptr},
        {"TuneCartridgeMenu", [](GuiScreen* root) { return new TuneCartridgeMenu(root, 1); }, nullptr},
        {"PrinterSettingScreen",
         [](GuiScreen* root) {
             // The property name must be one the printer serves; addServices sets it to 100.0.
             return new PrinterSettingScreen(root, UnicodeString("Set print speed"),
                                             "movement_speed_modifier", UnicodeString("%"), 0, 5, 500, 1);
         },
         nullptr},
        {"TweakTemperatureScreen",
         [](GuiScreen* root) { return new TweakTemperatureScreen(root, DBusPrinterBed::getInstance()); },
         nullptr},
        {"JobInfoScreen", [](GuiScreen* root) { return new JobInfoScreen(root); }, nullptr},
        {"PrintingMenu", [](GuiScreen* root) { return new PrintingMenu(root); },
         [](GuiScreen* screen) {
             // The printer is switched to printing before the menu is waited on, since the menu
             // shows only while the printer reports that state.
             setPrinterState(PrintingMenu::PRINTING_STATE);
             PrivateBus::deliverUntil([screen] { return screen->isVisible(); });
         },
         [] { setPrinterState("idle"); }},
        {"PrePrintingScreen", [](GuiScreen* root) { return new PrePrintingScreen(root); },
         [](GuiScreen* screen) {
             startProcedures(screen,
                             {{PrePrintingScreen::PRINT_PROCEDURE, "RUN_PRE_PRINT_SETUP"},
                              {PrePrintingScreen::PRE_PRINT_SETUP_PROCEDURE, "HEATUP_HOTEND_WAIT_0"}});
         }},
        procedure(
            "PostPrintingScreen", [](GuiScreen* root) { return new PostPrintingScreen(root); },
            PostPrintingScreen::PRINT_PROCEDURE, "RUN_POST_PRINT"),
        {"PrintingDoneWaitForCleanScreen",
         [](GuiScreen* root) { return new PrintingDoneWaitForCleanScreen(root); },
         [](GuiScreen* screen) {
             // The print comes to this step from the one before.
             BenchmarkEnvironment::services().emitSignal(
                 DBusPrinter::PATH, "onProcedureNextStep", "ss",
                 std::string("['") + PrintingDoneWaitForCleanScreen::PRINT_PROCEDURE + "', '" +
                     PrintingDoneWaitForCleanScreen::WAIT_STEP + "']");
             PrivateBus::deliverUntil([screen] { return screen->isVisible(); });
         }},
        procedure(
            "ReprintAfterAbortScreen", [](GuiScreen* root) { return new ReprintAfterAbortScreen(root); },
            ReprintAfterAbortScreen::PROCEDURE_KEY, "WAIT_FOR_ANSWER"),
        wizardPage("WizardWaitScreen",
                   [](Wizard* wizard) {
                       return new WizardWaitScreen(
                           wizard, UnicodeString("Heating hot end {display_hotend_nr}..."), true);
                   }),
        wizardPage("WizardWaitAbortScreen",
                   [](Wizard* wizard) { return new WizardWaitAbortScreen(wizard, LONG_TEXT, true); }),
        wizardPage("WizardWaitForCartridgeScreen",
                   [](Wizard* wizard) { return new WizardWaitForCartridgeScreen(wizard, LONG_TEXT); }),
        wizardPage("WizardWaitForBuildplateScreen",
                   [](Wizard* wizard) { return new WizardWaitForBuildplateScreen(wizard, LONG_TEXT); }),
        wizardPage("WizardConfirmScreen",
                   [](Wizard* wizard) { return new WizardConfirmScreen(wizard, LONG_TEXT, "CONTINUE"); }),
        wizardPage("WizardContinueScreen",
                   [](Wizard* wizard) { return new WizardContinueScreen(wizard, LONG_TEXT, "CONTINUE"); }),
        wizardPage("WizardAnimatedContinueScreen",
                   [](Wizard* wizard) {
                       return new WizardAnimatedContinueScreen(wizard, UnicodeString("Find the X offset"),
                                                               "CONTINUE");
                   }),
        wizardPage("WizardQuestionScreen",
                   [](Wizard* wizard) {
                       return new WizardQuestionScreen(wizard, LONG_TEXT, UnicodeString("NO"), "NO",
                                                       UnicodeString("YES"), "YES");
                   }),
        wizardPage("WizardMultipleChoiceMenu",
                   [](Wizard* wizard) {
                       WizardMultipleChoiceMenu::Options const options{
                           {"GLASS", UnicodeString("Glass")},
                           {"ALUMINIUM", UnicodeString("Aluminium")},
                           {"PEI", UnicodeString("PEI sheet")}};
                       return new WizardMultipleChoiceMenu(wizard, UnicodeString("BUILD PLATE"), options,
                                                           &options, nullptr, WizardMultipleChoiceMenu::TEXT);
                   }),
        wizardPage("WizardAlphaNumericChoice",
                   [](Wizard* wizard) {
                       return new WizardAlphaNumericChoice(wizard, UnicodeString("Z offset"),
                                                           {{UnicodeString("-0.5"), "-0.5"},
                                                            {UnicodeString("+0.0"), "0.0"},
                                                            {UnicodeString("+0.5"), "0.5"}},
                                                           "0.0");
                   }),
        wizardPage("WizardChangeSetting",
                   [](Wizard* wizard) {
                       return new WizardChangeSetting(wizard, LONG_TEXT, "MOVE_BED",
                                                      UnicodeString("CONTINUE"), 0.1f, true);
                   }),
        wizardPage("WizardMaterialSelection",
                   [](Wizard* wizard) { return new WizardMaterialSelection(wizard); }),
        procedure(
            "ChangeMaterialWizard",
            [](GuiScreen* root) { return new ChangeMaterialWizard(root, ChangeMaterialWizard::CHANGE, 1); },
            "CHANGE_MATERIAL_WIZARD", "WAIT_FOR_USER_TO_PLACE_MATERIAL"),
        procedure(
            "CheckCartridgeMaterialCompatibilityWizard",
            [](GuiScreen* root) { return new CheckCartridgeMaterialCompatibilityWizard(root); },
            CheckCartridgeMaterialCompatibilityWizard::PROCEDURE_KEY, "CHECKING"),
        procedure(
            "ChangeHotendWizard",
            [](GuiScreen* root) { return new ChangeHotendWizard(root, ChangeHotendWizard::CHANGE); },
            "CHANGE_HOTEND_WIZARD", "WAIT_FOR_INSERTION"),
        procedure(
            "ProgrammingHotcartsScreen",
            [](GuiScreen* root) {
                // The profiles are written before the screen is constructed, since the build is
                // the only code of the row that runs before it.
                writeProfiles();
                return new ProgrammingHotcartsScreen(root);
            },
            ProgrammingHotcartsScreen::PROCEDURE_KEY, "WAIT_FOR_PROFILE"),
        procedure(
            "CalibrateXyOffsetWizard", [](GuiScreen* root) { return new CalibrateXyOffsetWizard(root); },
            CalibrateXyOffsetWizard::PROCEDURE_KEY, "ANIMATE_X"),
        procedure(
            "XyOffsetSettingsWizard", [](GuiScreen* root) { return new XyOffsetSettingsWizard(root); },
            XyOffsetSettingsWizard::PROCEDURE_KEY, "X_OFFSET"),
        procedure(
            "CalibrateLiftingSwitchWizard",
            [](GuiScreen* root) { return new CalibrateLiftingSwitchWizard(root); },
            CalibrateLiftingSwitchWizard::PROCEDURE_KEY, "WAIT_FOR_HOME"),
        // Before the wizards of its two parts have rows, whose starts would
        // bring those forward over this one's.
        {"ManualLevelBedAndNozzleWizard",
         [](GuiScreen* root) { return new ManualLevelBedAndNozzleWizard(root); },
         [](GuiScreen* screen) {
             // Valid only because this row's build always returns a ManualLevelBedAndNozzleWizard.
             auto* wizard = static_cast<ManualLevelBedAndNozzleWizard*>(screen);
             MockService& services = BenchmarkEnvironment::services();
             // The outer wizard's start comes first and then its nozzle-offset part's; the wait is
             // on that inner wizard, since its step is the one that ends up shown.
             services.emitSignal(DBusPrinter::PATH, "onProcedureStart", "ss",
                                 "['MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD', 'NOZZLE_OFFSET']");
             services.emitSignal(DBusPrinter::PATH, "onProcedureStart", "ss",
                                 "['MANUAL_NOZZLE_OFFSET_WIZARD', 'FIND_OFFSET']");
             PrivateBus::deliverUntil([wizard] { return wizard->getNozzleOffsetWizard()->isVisible(); });
         }},
        procedure(
            "ManualBedLevelWizard", [](GuiScreen* root) { return new ManualBedLevelWizard(root); },
            ManualBedLevelWizard::PROCEDURE_KEY, "WAIT_FOR_START"),
        procedure(
            "ManualNozzleOffsetWizard", [](GuiScreen* root) { return new ManualNozzleOffsetWizard(root); },
            ManualNozzleOffsetWizard::PROCEDURE_KEY, "WAIT_FOR_CARD"),
        procedure(
            "AutoLevelBuildplateWizard", [](GuiScreen* root) { return new AutoLevelBuildplateWizard(root); },
            AutoLevelBuildplateWizard::PROCEDURE_KEY, "PROBING"),
        procedure(
            "ChooseBedLevelCorrectionModeWizard",
            [](GuiScreen* root) { return new ChooseBedLevelCorrectionModeWizard(root); },
            ChooseBedLevelCorrectionModeWizard::PROCEDURE_KEY, "BED_LEVEL_CORRECTION_MODE"),
        procedure(
            "NozzleCleaningWizard", [](GuiScreen* root) { return new NozzleCleaningWizard(root); },
            NozzleCleaningWizard::PROCEDURE_KEY, "SELECT_HOTCARTS_TO_CLEAN"),
        wizardPage("FirmwareUpdateWizard", [](Wizard* wizard) { return new FirmwareUpdateWizard(wizard); }),
        {"WifiSetupWizard", [](GuiScreen* root) { return new WifiSetupWizard(root); }, nullptr},
        procedure(
            "FactorySetupWizard", [](GuiScreen* root) { return new FactorySetupWizard(root); },
            FactorySetupWizard::PROCEDURE_KEY, "START"),
        // With the progress line over the top of the display.
        procedure(
            "WelcomeSetupWizard", [](GuiScreen* root) { return new WelcomeSetupWizard(root); },
            WelcomeSetupWizard::PROCEDURE_KEY, "CHOOSE_SUPPORT_OR_BUILD"),
    };
    // The same vector is returned on every call, so rows keep stable addresses for the benchmarks
    // that were registered with them.
    return rows;
}

// The bytes the program holds on the heap.
std::size_t heapInUse()
{
    // mallinfo2 is glibc's: uordblks counts bytes allocated from the heap arenas and hblkhd the
    // bytes of blocks served by mmap, so the sum includes large allocations that uordblks alone
    // would miss.
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The cache entry of one row: its screen and the heap it cost, kept for the life of the process.
struct BuiltScreen
{
    GuiScreen* screen = nullptr;
    // Taken just before the first build, so heapBytes also covers what the fonts and pictures
    // opened for this screen first.
    std::size_t heapBeforeBuilding = 0;
    // What building and showing it took (texts are laid out when first
    // drawn), known after its first frames.
    std::optional<std::size_t> heapBytes;
};

// Every row's screen is built once, on first use, under the window's root.
BuiltScreen& builtScreen(ScreenRow const& row)
{
    // Keyed by row name; entries are never removed and screens never deleted, so a repeated run of
    // a row reuses its screen.
    static std::map<std::string, BuiltScreen> screens;
    // operator[] adds an empty entry on first use, and its null screen is what triggers the build.
    BuiltScreen& built = screens[row.name];
    if (built.screen == nullptr) {
        built.heapBeforeBuilding = heapInUse();
        built.screen = row.build(BenchmarkEnvironment::window()->getInitialScreen());
        PrivateBus::sync();
    }
    return built;
}

// Whether the screen in front is this one or one of its own screens: a
// frame of another one measures nothing of this row.
bool isInFront(GuiWindow* window, GuiScreen const* screen)
{
    // Walks from the active screen up through its parents, so a dialog the screen opened over
    // itself still counts; a wizard page row matches when the active screen is the page.
    for (GuiScreen const* shown = window->getActiveScreen(); shown != nullptr; shown = shown->getParent()) {
        if (shown == screen) {
            return true;
        }
    }
    return false;
}

// Runs once per benchmark run of a row: the fixture calls are cheap after the first row, and the
// timed loop is the only part the benchmark library measures.
void screenFrame(benchmark::State& state, ScreenRow const& row)
{
    GuiWindow* window = BenchmarkEnvironment::window();
    BenchmarkEnvironment::registerFonts();
    BenchmarkEnvironment::installPictures();
    addServices();
    BuiltScreen& built = builtScreen(row);
    GuiScreen* screen = built.screen;
    // Screens that other benchmarks left up would cover this one.
    GuiScreen* root = window->getInitialScreen();
    // Hiding everything under the root and showing the root again gives each row the same starting
    // point whatever the previous row left up.
    root->hideAll();
    root->show();
    if (row.bringForward) {
        row.bringForward(screen);
    } else {
        screen->show();
    }
    // The front check comes after one frame rather than right after the show.
    window->update();
    if (!isInFront(window, screen)) {
        // The loop below then runs no frame; the screen is still put away.
        state.SkipWithError("the screen is not in front");
    }
    // The first widget forward and far down: selected texts scroll, and
    // past the delays everything that moves is moving.
    window->handleRotate(1);
    // The warm-up frames are outside the timed loop, so the measured frames are the steady ones
    // where texts and delays are already running.
    for (int frame = 0; frame < 200; ++frame) {
        window->update();
    }
    // Set only on a row's first run, after the warm-up frames so texts laid out on first draw are
    // counted; later runs of the row report the same figure.
    if (!built.heapBytes) {
        built.heapBytes = heapInUse() - built.heapBeforeBuilding;
    }
    // Read after the warm-up, so only allocations of the timed frames count; kAvgIterations
    // divides them by the iterations, so 3000 allocations over 1000 frames report 3.
    std::uint64_t const allocations = AllocationCounter::count();
    for (auto _ : state) {
        window->update();
    }
    // Dividing by 1024 reports kilobytes: 51200 bytes show as 50.
    state.counters["heap_kB"] = static_cast<double>(*built.heapBytes) / 1024.0;
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::count() - allocations), benchmark::Counter::kAvgIterations);
    // A wizard page goes with its wizard.
    while (screen->getParent() != root) {
        screen = screen->getParent();
    }
    screen->hideAll();
    // Runs after the screen is hidden, so the restored state reaches the next row rather than this
    // one.
    if (row.putBack) {
        row.putBack();
    }
    state.SetLabel("time per frame");
}

// Runs before main as this file's statics are initialized, after LONG_TEXT and the other statics
// defined above it; each row becomes a benchmark named "BM_Frame/" plus its name, such as
// BM_Frame/MainMenu.
[[maybe_unused]] bool const registered = [] {
    for (ScreenRow const& row : screenRows()) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + row.name).c_str(), screenFrame, row)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
