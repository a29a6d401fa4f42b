/*
 * Builds the diagnostics menu and starts its tests. The constructor creates every test screen and
 * submenu once, with this menu as parent. Each show rebuilds the list from the printer's current
 * properties, and so does a printer service that restarts while the menu is visible. runTest is
 * the shared way to start a test, also used by submenus that get this menu. The developer mode
 * checkbox switches the mode off at once, but switching it on asks a question first.
 */
#include "Menus/DiagnosticsMenu.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/ExtrusionMenu.h"
#include "Menus/HeaterPT100TestScreen.h"
#include "Menus/LimitSwitchesScreen.h"
#include "Menus/LogFileCopyScreen.h"
#include "Menus/MotionXySkipsTestScreen.h"
#include "Menus/NfcHardwareTestScreen.h"
#include "Menus/NfcReaderTestScreen.h"
#include "Menus/SwitchingTestMenu.h"
#include "Translation.h"

// ExtrusionMenu and SwitchingTestMenu get this menu as a second argument so their entries can go
// through runTest and its refused screen.
DiagnosticsMenu::DiagnosticsMenu(GuiScreen* parent)
    : MultiButtonMenu(parent),
      m_refused_screen(new InfoScreen(this, UnicodeString(),
                                      getTranslation("@info", "The printer cannot run this test now."))),
      m_developer_question(new QuestionScreen(
          this, getTranslation("@info",
                               "Activating developer mode will enable remote login on the system, which is "
                               "not secure by default. Enabling this is at your own risk. Switching "
                               "developer mode on will also restart the system"))),
      m_nfc_hardware_screen(new NfcHardwareTestScreen(this)),
      m_nfc_reader_screen(new NfcReaderTestScreen(this)), m_motion_screen(new MotionXySkipsTestScreen(this)),
      m_extrusion_menu(new ExtrusionMenu(this, this)), m_switching_menu(new SwitchingTestMenu(this, this)),
      m_log_copy_screen(new LogFileCopyScreen(this)), m_limit_switches_screen(new LimitSwitchesScreen(this)),
      m_heater_screen(new HeaterPT100TestScreen(this))
{
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Diagnostics"));
    // A yes only asks the system service. The checkbox already shows checked from the click that
    // raised the question.
    m_developer_question->setOnYesAnswer([] { DBusSystem::getInstance()->setDeveloperMode(true); });
    m_developer_question->setOnNoAnswer([this] {
        // The checkbox is recreated on each rebuild, so this reads the current one. The null check
        // covers the time before the first build.
        if (m_developer_entry != nullptr) {
            m_developer_entry->setValue(false);
        }
    });
    // A printer service that comes (back) while the menu is up may bring
    // another Hotcart count or flow sensors.
    DBusPrinter::getInstance()->attachServiceStarted([this] {
        // While the menu is hidden there is nothing to rebuild, because show() rebuilds anyway.
        if (isVisible()) {
            buildEntries();
        }
    });
    buildEntries();
}

void DiagnosticsMenu::show()
{
    buildEntries();
    MultiButtonMenu::show();
}

void DiagnosticsMenu::runTest(std::function<bool()> const& start, GuiScreen* screen)
{
    // start() runs first and its result decides the outcome. False shows the shared refusal
    // notice. True shows the test's screen, or nothing when screen is null.
    if (!start()) {
        m_refused_screen->show();
    } else if (screen != nullptr) {
        screen->show();
    }
}

void DiagnosticsMenu::buildEntries()
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    // A nonzero flow sensor flag adds the extrusion test. For example, hotend_count 2 adds the
    // switching test, while 1 or an unknown 0 leaves it out.
    bool const flowSensor = printer->getProperty("feature_filament_flow_sensor").getInt() != 0;
    int const hotendCount = printer->getProperty("hotend_count").getInt();

    // All entries are dropped and re-added in a fixed order, with the developer checkbox and
    // Return always last.
    m_listbox->clearEntries();
    if (flowSensor) {
        addTextEntry(getTranslation("@item:inmenu new menu", "Extrusion test"), UnicodeString(),
                     [this] { m_extrusion_menu->show(); });
    }
    if (hotendCount > 1) {
        addTextEntry(getTranslation("@item:inmenu new menu", "Switching test"), UnicodeString(),
                     [this] { m_switching_menu->show(); });
    }
    addTextEntry(getTranslation("@action:inmenu", "Heater sensor test"), UnicodeString(),
                 [this] { runTest([this] { return m_heater_screen->start(); }, m_heater_screen); });
    addTextEntry(getTranslation("@item:inmenu new menu", "NFC spool holder test"), UnicodeString(),
                 [this] { m_nfc_hardware_screen->show(); });
    addTextEntry(getTranslation("@item:inmenu new menu", "NFC reader test"), UnicodeString(),
                 [this] { m_nfc_reader_screen->show(); });
    addTextEntry(getTranslation("@item:inmenu", "Limit switches"), UnicodeString(), [this] {
        runTest([this] { return m_limit_switches_screen->start(); }, m_limit_switches_screen);
    });
    // The tooltip is translated once per build and captured by value, so the lambda returns that
    // text.
    UnicodeString const motionTip = getTranslation("@info:tooltip", "High accelerations");
    addTextEntry(
        getTranslation("@action:inmenu", "XY Motion stresstest"), UnicodeString(),
        [this] { runTest([this] { return m_motion_screen->start(); }, m_motion_screen); },
        [motionTip] { return motionTip; });
    addTextEntry(getTranslation("@action:inmenu", "Dump logs to USB"), UnicodeString(),
                 [this] { m_log_copy_screen->show(); });

    m_developer_entry = new GuiListEntryCheckbox(getTranslation("@option:check in menu", "Developer mode"));
    // The checkbox starts from the system's reported mode, so a rebuild after a restart shows the
    // real state.
    m_developer_entry->setValue(DBusSystem::getInstance()->isDeveloperModeActive());
    m_developer_entry->setCheckCallback([this](bool checked) { onDeveloperModeChecked(checked); });
    m_listbox->addEntry(m_developer_entry);
    addReturnEntry();
}

void DiagnosticsMenu::onDeveloperModeChecked(bool checked)
{
    if (checked) {
        // Only a yes switches it on; the box shows checked while the question is up.
        m_developer_question->show();
    } else {
        // Switching off needs no confirmation and goes straight to the system service.
        DBusSystem::getInstance()->setDeveloperMode(false);
    }
}
