/*
 * Extends a confirm page whose message is "SKIP" with a bed temperature label and a progress bar.
 * The label refreshes on the bed's temperature property signals and on focus. The progress bar
 * reads warm-up progress on every update and restarts from zero on focus.
 */
#include "Wizards/WizardWaitForBuildplateScreen.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

WizardWaitForBuildplateScreen::WizardWaitForBuildplateScreen(Wizard* wizard, UnicodeString const& text)
    : WizardConfirmScreen(wizard, text, "SKIP", getTranslation("@action:button", "SKIP")),
      m_temperature_label(new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10)),
      m_progress_bar(new GuiProgressbar(this, 0.0f, 1.0f))
{
    m_info_label->setRect(INFO_RECT);
    m_temperature_label->setRect(TEMPERATURE_RECT);
    DBusPrinterBed* bed = DBusPrinterBed::getInstance();
    for (char const* property : {"current_temperature", "target_temperature"}) {
        bed->attachPropertyChanged(property, [this](Variant const&) { updateTemperature(); });
    }
}

void WizardWaitForBuildplateScreen::updateTemperature()
{
    m_temperature_label->setText(MetaDataHelper::getInstance()->getBedTemperatureData(-1));
}

void WizardWaitForBuildplateScreen::onFocusGained(FocusSource source)
{
    // Zeroed first, so a value from an earlier visit does not show before the next update.
    m_progress_bar->setValue(0.0f);
    updateTemperature();
    WizardConfirmScreen::onFocusGained(source);
}

void WizardWaitForBuildplateScreen::onUpdate()
{
    WizardConfirmScreen::onUpdate();
    m_progress_bar->setValue(MetaDataHelper::getInstance()->getBedTemperatureProgressData());
}
