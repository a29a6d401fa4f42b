#pragma once

#include "Wizards/WizardWaitScreen.h"

class GuiButton;

// A waiting page that the user may cancel: "CANCEL" takes the place of
// "Waiting..." and sends "ABORT" to the procedure.
class WizardWaitAbortScreen : public WizardWaitScreen
{
public:
    WizardWaitAbortScreen(Wizard* wizard, UnicodeString const& text, bool showProgress);

    GuiButton* getCancelButton() const { return m_cancel_button; }

private:
    GuiButton* m_cancel_button;
};
