/*
 * Adds a full-width cancel button that calls the wizard's abort, and hides the inherited tooltip
 * label that the button replaces.
 */
#include "Wizards/WizardWaitAbortScreen.h"

#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

WizardWaitAbortScreen::WizardWaitAbortScreen(Wizard* wizard, UnicodeString const& text, bool showProgress)
    : WizardWaitScreen(wizard, text, showProgress),
      m_cancel_button(
          new GuiButton(this, getTranslation("@action:button", "CANCEL"), GuiButton::BUTTON_FULL_WIDTH))
{
    m_tooltip_label->setVisible(false);
    m_cancel_button->setCallback([wizard] { wizard->abort(); });
}
