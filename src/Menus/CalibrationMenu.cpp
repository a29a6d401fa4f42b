/*
 * Builds the calibration menu. The lift switch calibration and the change of the XY offset start
 * wizards owned here. The XY calibration only asks the printer to start its procedure and notes
 * that two materials are needed. hasCalibrations counts the entries besides the return entry.
 */
#include "Menus/CalibrationMenu.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Translation.h"
#include "Wizards/CalibrateLiftingSwitchWizard.h"
#include "Wizards/XyOffsetSettingsWizard.h"

CalibrationMenu::CalibrationMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_lifting_switch(new CalibrateLiftingSwitchWizard(this)),
      m_xy_offset_settings(new XyOffsetSettingsWizard(this))
{
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Calibration"));
    addTextEntry(getTranslation("@action:inmenu", "Calibrate lift switch"), UnicodeString(),
                 [this] { m_lifting_switch->start(); });
    UnicodeString const materialsNeeded = getTranslation("@info:tooltip", "2 materials needed.");
    addTextEntry(
        getTranslation("@action:inmenu", "Calibrate XY offset"), UnicodeString(),
        [] { DBusPrinter::getInstance()->startProcedure(CALIBRATE_XY_PROCEDURE_KEY); },
        [materialsNeeded] { return materialsNeeded; });
    addTextEntry(getTranslation("@action:inmenu", "Change XY offset"), UnicodeString(),
                 [this] { m_xy_offset_settings->start(); });
    addReturnEntry();
}

bool CalibrationMenu::hasCalibrations() const
{
    // With the three entries and the return entry this is 4 > 1, so true.
    return m_listbox->getNumberOfEntries() > 1;
}
