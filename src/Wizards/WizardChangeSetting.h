#pragma once

#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "UnicodeString.h"
#include "Wizards/WizardAnswer.h"

#include <string>

class GuiLabel;
class GuiSingleButton;
class Wizard;

// A page on which the knob moves something through a second procedure (for
// example "MOVE_BED" with a "target") while the wizard's own procedure
// waits; the button sends the page's message to the wizard's procedure.
//
// One move runs at a time. In cumulative mode "target" is the whole offset
// turned since the page came to the front, and turns made during a move go
// out as one catch-up move when it finishes. Otherwise each move carries the
// steps turned since the previous one, and steps turned during a move wait
// for the next turn after it. "target" is written with as many decimals as
// the step size needs (at least two), so that n detents move exactly n
// steps. A move the service refuses is forgotten: its steps go out with the
// next turn.
class WizardChangeSetting : public GuiScreen
{
public:
    static constexpr Rectangle INFO_RECT{1, 5, 126, 43};
    // Fewer decimals never show, more are never needed by a step size.
    static constexpr int MINIMUM_DECIMALS = 2;
    static constexpr int MAXIMUM_DECIMALS = 6;

    // An empty button text shows "CONTINUE".
    WizardChangeSetting(Wizard* wizard, UnicodeString const& text, std::string const& procedureKey,
                        UnicodeString const& message, float stepSize, bool cumulative,
                        UnicodeString const& buttonText = UnicodeString());

    void buttonRotate(int steps) override;
    void buttonClick() override;
    // Starts counting again from 0 and sends a first "target" of 0.
    void onFocusGained(FocusSource source) override;

    // The "target" text for a number of detents.
    std::string targetFor(int rotation) const;
    bool isBusy() const { return m_busy; }
    int getRotationCount() const { return m_rotation_count; }

private:
    void runProcedure();
    void onProcedureFinished();

    Wizard* m_wizard;
    GuiLabel* m_info_label;
    GuiSingleButton* m_button;
    int m_rotation_count = 0;
    std::string m_procedure_key;
    std::string m_message;
    float m_step_size;
    bool m_cumulative;
    bool m_busy = false;
    int m_last_sent_rotation = 0;
    // The step size in units of the last decimal written: 0.025 is 25
    // thousandths.
    long long m_step_units = 0;
    int m_decimals = MINIMUM_DECIMALS;
    WizardAnswer m_answer;
};
