/*
 * Builds a continue page with a header above a picture sequence. The constructor gives the
 * sequencer a map from frame names to image paths and an order of names to play. Each time the
 * page comes to the front, the sequence restarts before the usual confirm handling runs.
 */
#include "Wizards/WizardAnimatedContinueScreen.h"

#include "Gui/Widgets/GuiImageSequencer.h"
#include "Gui/Widgets/GuiLabel.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Frame names point at files in ANIMATION_FOLDER, so a name can be played many times without a
// second map entry.
std::map<std::string, std::string> animationFrames()
{
    std::string const folder = WizardAnimatedContinueScreen::ANIMATION_FOLDER;
    return {
        {"first_error", folder + "frame1.png"},  {"second_error", folder + "frame2.png"},
        {"third_error", folder + "frame3.png"},  {"fourth_found", folder + "frame4.png"},
        {"fourth_empty", folder + "frame5.png"}, {"fourth_check", folder + "frame7.png"},
        {"fifth_error", folder + "frame6.png"},
    };
}

// Played in this order; the last six entries alternate between two frames.
std::vector<std::string> const ANIMATION_SEQUENCE = {
    "first_error",  "second_error", "third_error",  "fourth_check", "fifth_error",  "fourth_found",
    "fourth_empty", "fourth_found", "fourth_empty", "fourth_found", "fourth_empty",
};

} // namespace

// The base gets an empty text, and the header goes to its own label instead.
WizardAnimatedContinueScreen::WizardAnimatedContinueScreen(Wizard* wizard, UnicodeString const& header,
                                                           std::string const& message)
    : WizardContinueScreen(wizard, UnicodeString(), message),
      m_sequencer(new GuiImageSequencer(this, ANIMATION_RECT, animationFrames(), ANIMATION_SEQUENCE, true)),
      m_header_label(new GuiLabel(this, header, false, GuiFontFactory::SIZE_10))
{}

void WizardAnimatedContinueScreen::onFocusGained(FocusSource source)
{
    m_sequencer->resetSequence();
    WizardContinueScreen::onFocusGained(source);
}
