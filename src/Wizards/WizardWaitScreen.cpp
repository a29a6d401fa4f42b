/*
 * Builds a waiting page from an info label, an optional progress bar, a bottom separator and an
 * animated "Waiting..." tooltip, and keeps them current from the wizard's metadata. The
 * constructor prepares the four tooltip frames once, so that onUpdate only picks one by clock
 * phase. setProgressShown shows or hides the bar and resizes the info label to match.
 * onFocusGained refills the text and empties the bar; onUpdate re-reads "progress" only on a page
 * built with a bar, and the dots move only there.
 */
#include "Wizards/WizardWaitScreen.h"

#include "Clock.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

#include <algorithm>

namespace {

// The tooltip's last three characters are replaced by the dots of the phase.
constexpr char const* DOTS[] = {"   ", ".  ", ".. ", "..."};
// Width of each DOTS entry; the stem drops this many characters of the translated tooltip before a
// frame's dots are appended.
constexpr int DOTS_LENGTH = 3;

} // namespace

WizardWaitScreen::WizardWaitScreen(Wizard* wizard, UnicodeString const& text, bool showProgress)
    : GuiScreen(wizard), m_wizard(wizard),
      m_info_label(new GuiLabel(this, text, true, GuiFontFactory::SIZE_10)), m_tooltip_label(nullptr),
      m_show_progress(showProgress), m_info_text(text)
{
    // Without progress the bar is never built and stays null, which setProgressShown and
    // onFocusGained check before touching it.
    if (m_show_progress) {
        m_progress_bar = new GuiProgressbar(this, 0.0f, 1.0f);
        m_progress_bar->setValue(0.0f);
    }
    // With a bar the label is cut to INFO_HEIGHT_ABOVE_BAR (37) so the bar fits below it; without
    // one it keeps the full 43.
    setProgressShown(m_show_progress);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    UnicodeString const waiting = getTranslation("@info:tooltip", "Waiting...");
    m_tooltip_label = new GuiLabel(this, waiting, false, GuiFontFactory::SIZE_10);
    m_tooltip_label->setRect(TOOLTIP_RECT);
    // For "Waiting..." (10 characters) the stem is "Waiting", giving "Waiting   " up to
    // "Waiting..."; a text shorter than three characters gives an empty stem through the max with
    // 0.
    UnicodeString const stem = waiting.substr(0, std::max(0, static_cast<int>(waiting.size()) - DOTS_LENGTH));
    for (std::size_t i = 0; i < m_tooltip_texts.size(); ++i) {
        m_tooltip_texts[i] = stem + UnicodeString(DOTS[i]);
    }
}

void WizardWaitScreen::setProgressShown(bool shown)
{
    if (m_progress_bar != nullptr) {
        m_progress_bar->setVisible(shown);
    }
    m_info_label->setRect(INFO_RECT.x, INFO_RECT.y, INFO_RECT.w, shown ? INFO_HEIGHT_ABOVE_BAR : INFO_RECT.h);
}

void WizardWaitScreen::onFocusGained(FocusSource)
{
    // Age 0 asks for metadata read now, not a cached copy.
    m_info_label->setText(Wizard::fillPlaceholders(m_info_text, m_wizard->getMetaData(0)));
    if (m_progress_bar != nullptr) {
        m_progress_bar->setValue(0.0f);
    }
}

void WizardWaitScreen::onUpdate()
{
    GuiScreen::onUpdate();
    if (!m_show_progress) {
        return;
    }
    DBusPrinter::MetaData const& metadata = m_wizard->getMetaData(METADATA_MAX_AGE_MS);
    auto const progress = metadata.find("progress");
    // Only a number is a progress; anything else counts as none.
    bool const known =
        progress != metadata.end() && (progress->second.isDouble() || progress->second.isInt());
    // -1.0 stands for "no progress", so a reported -1 hides the bar just as a missing or
    // non-numeric value does.
    double const value = known ? progress->second.getDouble() : -1.0;
    if (value != -1.0) {
        setProgressShown(true);
        m_progress_bar->setValue(static_cast<float>(value));
        m_progress_bar->setValuelessActivity(false);
    } else {
        setProgressShown(false);
    }

    // With a 2000 ms period and 500 ms steps the index runs 0 to 3; at 5300 ms the phase is 1300,
    // so frame 2 ("..") shows.
    std::uint64_t const phase = getMilliseconds() % DOTS_PERIOD_MS;
    m_tooltip_label->setText(m_tooltip_texts[phase / DOTS_STEP_MS]);
}
