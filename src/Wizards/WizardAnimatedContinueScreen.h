#pragma once

#include "Gui/Rectangle.h"
#include "Wizards/WizardContinueScreen.h"

class GuiImageSequencer;
class GuiLabel;

// A continue page that shows how to read the printed X/Y calibration grid:
// a header line above a looping animation of the grid's lines.
class WizardAnimatedContinueScreen : public WizardContinueScreen
{
public:
    static constexpr char const* ANIMATION_FOLDER = "select_xy_offset_animation/";
    static constexpr Rectangle ANIMATION_RECT{1, 17, 126, 45};

    WizardAnimatedContinueScreen(Wizard* wizard, UnicodeString const& header, std::string const& message);

    // Starts the animation from its first picture.
    void onFocusGained(FocusSource source) override;

    GuiImageSequencer* getSequencer() const { return m_sequencer; }

private:
    GuiImageSequencer* m_sequencer;
    GuiLabel* m_header_label;
};
