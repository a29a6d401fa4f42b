#pragma once

#include "Wizards/WizardConfirmScreen.h"

// A confirm page whose button reads "CONTINUE".
class WizardContinueScreen : public WizardConfirmScreen
{
public:
    WizardContinueScreen(Wizard* wizard, UnicodeString const& text, std::string const& message);
};
