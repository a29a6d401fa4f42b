#pragma once

#include "Gui/Rectangle.h"
#include "Wizards/WizardConfirmScreen.h"

class GuiLabel;
class GuiProgressbar;

// A page that waits for the build plate to warm up: the text, the plate's
// temperature and target, and its warm-up progress; "SKIP" sends "SKIP".
// The temperature text changes when the plate reports a new temperature or
// target, not on every frame.
class WizardWaitForBuildplateScreen : public WizardConfirmScreen
{
public:
    static constexpr Rectangle INFO_RECT{1, 5, 126, 24};
    static constexpr Rectangle TEMPERATURE_RECT{1, 28, 126, 20};

    WizardWaitForBuildplateScreen(Wizard* wizard, UnicodeString const& text);

    void onUpdate() override;
    void onFocusGained(FocusSource source) override;

    GuiLabel* getTemperatureLabel() const { return m_temperature_label; }
    GuiProgressbar* getProgressbar() const { return m_progress_bar; }

private:
    void updateTemperature();

    GuiLabel* m_temperature_label;
    GuiProgressbar* m_progress_bar;
};
