#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <functional>

class ExtrusionMenu;
class GuiListEntryCheckbox;
class HeaterPT100TestScreen;
class InfoScreen;
class LimitSwitchesScreen;
class LogFileCopyScreen;
class MotionXySkipsTestScreen;
class NfcHardwareTestScreen;
class NfcReaderTestScreen;
class QuestionScreen;
class SwitchingTestMenu;

// Service tests, the log export and the developer mode switch. The entries
// are built when the menu is shown, from what the printer reports then.
class DiagnosticsMenu : public MultiButtonMenu
{
public:
    explicit DiagnosticsMenu(GuiScreen* parent);

    // Builds the entries from what the printer reports now.
    void show() override;

    // Starts a test. When the printer accepts, the test's screen (if it has
    // one) shows; when it refuses, a screen says that the test cannot run now.
    void runTest(std::function<bool()> const& start, GuiScreen* screen);

    InfoScreen* getRefusedScreen() const { return m_refused_screen; }
    QuestionScreen* getDeveloperModeQuestion() const { return m_developer_question; }
    GuiListEntryCheckbox* getDeveloperModeEntry() const { return m_developer_entry; }

private:
    void buildEntries();
    void onDeveloperModeChecked(bool checked);

    // Created first, so that it covers the test menus that refuse a start.
    InfoScreen* m_refused_screen;
    QuestionScreen* m_developer_question;
    NfcHardwareTestScreen* m_nfc_hardware_screen;
    NfcReaderTestScreen* m_nfc_reader_screen;
    MotionXySkipsTestScreen* m_motion_screen;
    ExtrusionMenu* m_extrusion_menu;
    SwitchingTestMenu* m_switching_menu;
    LogFileCopyScreen* m_log_copy_screen;
    LimitSwitchesScreen* m_limit_switches_screen;
    HeaterPT100TestScreen* m_heater_screen;
    GuiListEntryCheckbox* m_developer_entry = nullptr;
};
