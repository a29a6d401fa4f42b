#pragma once

#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "UnicodeString.h"

#include <array>

class GuiLabel;
class GuiProgressbar;
class Wizard;

// A page that only informs while the printer works: a text whose
// placeholders are filled from the procedure's metadata when the page comes
// to the front, optionally a progress bar that follows the metadata's
// "progress" (-1 or none hides it), and "Waiting..." below the separator,
// its dots counting up while the bar is followed.
class WizardWaitScreen : public GuiScreen
{
public:
    static constexpr Rectangle INFO_RECT{1, 5, 126, 43};
    // The text's height with the bar below it.
    static constexpr int INFO_HEIGHT_ABOVE_BAR = 37;
    static constexpr Rectangle TOOLTIP_RECT{1, 51, 126, 12};
    // How old the metadata that the bar follows may be.
    static constexpr unsigned METADATA_MAX_AGE_MS = 500;
    // One full cycle of the dots, and how long each count of dots shows.
    static constexpr unsigned DOTS_PERIOD_MS = 2000;
    static constexpr unsigned DOTS_STEP_MS = 500;

    WizardWaitScreen(Wizard* wizard, UnicodeString const& text, bool showProgress);

    // Follows the progress (only with a bar; without one it does nothing).
    void onUpdate() override;
    // Fills the text from fresh metadata and empties the bar.
    void onFocusGained(FocusSource source) override;

    Wizard* getWizard() const { return m_wizard; }
    GuiLabel* getInfoLabel() const { return m_info_label; }
    GuiLabel* getTooltipLabel() const { return m_tooltip_label; }
    // Null on a page built without progress.
    GuiProgressbar* getProgressbar() const { return m_progress_bar; }

protected:
    Wizard* m_wizard;
    GuiLabel* m_info_label;
    GuiLabel* m_tooltip_label;
    GuiProgressbar* m_progress_bar = nullptr;
    bool m_show_progress;
    UnicodeString m_info_text;

private:
    void setProgressShown(bool shown);

    // "Waiting" with no dot to three dots, padded to one length, so that the
    // frames only pick one.
    std::array<UnicodeString, 4> m_tooltip_texts;
};
