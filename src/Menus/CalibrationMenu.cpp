#include "Menus/CalibrationMenu.h"

#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Translation.h"

CalibrationMenu::CalibrationMenu(GuiScreen* parent) : MultiButtonMenu(parent)
{
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Calibration"));
    // The lift switch calibration, the XY offset calibration and the XY
    // offset settings join here with their wizards.
    addReturnEntry();
}

bool CalibrationMenu::hasCalibrations() const
{
    return m_listbox->getNumberOfEntries() > 1;
}
