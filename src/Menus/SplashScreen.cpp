/*
 * Shows the splash image full-screen while the printer's "state" property equals "booting", and
 * hides it otherwise, following every reported change of that property.
 */
#include "Menus/SplashScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiImage.h"
#include "Gui/GuiWindow.h"

SplashScreen::SplashScreen(GuiScreen* parent) : GuiScreen(parent), m_image(std::make_shared<GuiImage>(IMAGE))
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachPropertyChanged("state", [this](Variant const& state) { followState(state.getString()); });
    // The current state is read once here, so the screen also matches a state that was set before
    // the handler was attached.
    followState(printer->getProperty("state").getString());
}

void SplashScreen::followState(std::string const& state)
{
    if (state == BOOTING_STATE) {
        show();
    } else {
        hideAll();
    }
}

void SplashScreen::draw()
{
    GuiWindow::getInstance()->drawImage(0, 0, m_image, 255);
}
