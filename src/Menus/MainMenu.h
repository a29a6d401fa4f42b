#pragma once

#include "Gui/GuiScreen.h"
#include "UnicodeString.h"

#include <array>
#include <cstdint>
#include <string>

class GuiMainMenuButton;
class GuiTitleBar;

// The top-level menu, shown whenever no other screen claims the display:
// three large buttons, one per area of the printer (printing, material and
// Hotcarts, system), each opening its screen. In developer mode a title bar
// shows the printer's IPv4 address. The menu never hides itself; the
// screens that its buttons open come back to it by hiding themselves.
class MainMenu : public GuiScreen
{
public:
    static constexpr int BUTTON_COUNT = 3;
    // How often the developer title asks for the address again.
    static constexpr std::uint64_t DEVELOPER_TITLE_REFRESH_MS = 1000;

    explicit MainMenu(GuiScreen* parent);

    // Refreshes the developer title.
    void onUpdate() override;

    GuiMainMenuButton* getButton(int buttonNr) const { return m_buttons.at(buttonNr); }
    // The screen that the button opens; null while there is none, and then
    // the button does nothing.
    GuiScreen* getButtonScreen(int buttonNr) const { return m_screens.at(buttonNr); }
    // Null unless developer mode was on when the menu was built.
    GuiTitleBar* getTitleBar() const { return m_title_bar; }

private:
    void initButton(std::uint8_t button_nr, UnicodeString const& text, std::string const& image);

    std::array<GuiMainMenuButton*, BUTTON_COUNT> m_buttons{};
    std::array<GuiScreen*, BUTTON_COUNT> m_screens{};
    GuiTitleBar* m_title_bar = nullptr;
    bool m_title_fetched = false;
    std::uint64_t m_title_fetch_time = 0;
};

// The top row of main-menu button button_nr.
int STARTPOS_BUTTON_Y(int button_nr);
