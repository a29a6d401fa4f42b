#pragma once

#include "Wizards/WizardWaitScreen.h"

// A waiting page, without progress, for a hot-end cartridge to be put in.
// When the printer detects another cartridge than the one it expects, the
// text says which one is in the slot and which one belongs there.
class WizardWaitForCartridgeScreen : public WizardWaitScreen
{
public:
    WizardWaitForCartridgeScreen(Wizard* wizard, UnicodeString const& text);

    void onUpdate() override;

private:
    UnicodeString m_wrong_cartridge_text;
};
