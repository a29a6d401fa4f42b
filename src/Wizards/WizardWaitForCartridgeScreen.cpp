/*
 * A waiting page that replaces its text with a wrong-cartridge warning when the metadata names a
 * detected cartridge that differs from the expected one.
 */
#include "Wizards/WizardWaitForCartridgeScreen.h"

#include "Gui/Widgets/GuiLabel.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

#include <string>

WizardWaitForCartridgeScreen::WizardWaitForCartridgeScreen(Wizard* wizard, UnicodeString const& text)
    : WizardWaitScreen(wizard, text, false),
      m_wrong_cartridge_text(getTranslation(
          "@info:status",
          "Print head slot {display_hotend_nr} has Hotcart {detected}.\nReplace with {expected}."))
{}

void WizardWaitForCartridgeScreen::onUpdate()
{
    GuiScreen::onUpdate();
    DBusPrinter::MetaData const& metadata = m_wizard->getMetaData(METADATA_MAX_AGE_MS);
    auto text = [&metadata](char const* name) {
        auto const found = metadata.find(name);
        return found != metadata.end() ? found->second.getString() : std::string();
    };
    std::string const detected = text("detected");
    // An empty or "None" detection, or a match with the expected cartridge, leaves the label as it
    // is.
    if (!detected.empty() && detected != "None" && detected != text("expected")) {
        m_info_label->setText(Wizard::fillPlaceholders(m_wrong_cartridge_text, metadata));
    }
}
