#include "Menus/MainMenu.h"

#include "Check.h"
#include "Clock.h"
#include "DBus/DBusSystem.h"
#include "Gui/Widgets/GuiMainMenuButton.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/DiagnosticsScreen.h"
#include "Menus/FileSelectionMenu.h"
#include "Menus/MaterialCartridgeMenu.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/PrintingMenu.h"
#include "Menus/SystemMenu.h"
#include "Translation.h"
#include "Wizards/CalibrateXyOffsetWizard.h"

#include <cstdlib>

namespace {

constexpr int BUTTON_X = 1;
constexpr int BUTTON_WIDTH = 126;
constexpr int BUTTON_HEIGHT = 17;
constexpr int FIRST_BUTTON_Y = 12;
// The developer title is two rows lower than a title bar's usual height.
constexpr int TITLE_BAR_SHRINK = 2;

} // namespace

int STARTPOS_BUTTON_Y(int button_nr)
{
    return FIRST_BUTTON_Y + BUTTON_HEIGHT * button_nr;
}

MainMenu::MainMenu(GuiScreen* parent) : GuiScreen(parent)
{
    // Screens that raise themselves come first, in front of the button screens.
    new DiagnosticsScreen(this);
    // Before the file browser, so that a running print takes the display
    // whichever button screen is open.
    new PrintingMenu(this);
    // The fault screen's CALIBRATE and the calibration menu start its procedure.
    new CalibrateXyOffsetWizard(this);

    if (DBusSystem::getInstance()->isDeveloperModeActive()) {
        m_title_bar = new GuiTitleBar(this, UnicodeString());
        m_title_bar->setSize(m_title_bar->getWidth(), m_title_bar->getHeight() - TITLE_BAR_SHRINK);
    }

    m_screens[0] = new FileSelectionMenu(this);
    m_screens[1] = new MaterialCartridgeMenu(this);
    m_screens[2] = new SystemMenu(this);

    initButton(0, getTranslation("@item:inmenu icon", "PRINT"), "icon_print.png");
    initButton(1, getTranslation("@item:inmenu icon", "MATERIAL/HOTCART"), "icon_material.png");
    initButton(2, getTranslation("@item:inmenu icon", "SYSTEM"), "icon_system.png");
}

void MainMenu::initButton(std::uint8_t button_nr, UnicodeString const& text, std::string const& image)
{
    DISPLAY_CHECK(button_nr < MainMenu::BUTTON_COUNT);
    auto* button = new GuiMainMenuButton(this, text, GuiButton::BUTTON_FULL_WIDTH);
    m_buttons[button_nr] = button;
    button->setImage(image);
    button->setRect(BUTTON_X, STARTPOS_BUTTON_Y(button_nr), BUTTON_WIDTH, BUTTON_HEIGHT);
    button->setCallback([this, button_nr] {
        if (m_screens[button_nr] != nullptr) {
            m_screens[button_nr]->show();
        }
    });
}

void MainMenu::onUpdate()
{
    GuiScreen::onUpdate();
    // Without the title bar there is nothing to refresh, and the two blocking
    // calls behind the title are made once a second, not every frame.
    if (m_title_bar == nullptr) {
        return;
    }
    std::uint64_t const now = getMilliseconds();
    if (m_title_fetched && now - m_title_fetch_time < DEVELOPER_TITLE_REFRESH_MS) {
        return;
    }
    m_title_fetched = true;
    m_title_fetch_time = now;
    if (!DBusSystem::getInstance()->isDeveloperModeActive()) {
        return;
    }
    m_title_bar->setText(getTranslation("@title:menu", "DEV: ") +
                         MetaDataHelper::getInstance()->getNetworkIpAddressData());
}
