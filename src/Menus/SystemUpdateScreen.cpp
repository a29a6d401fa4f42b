/*
 * Follows a firmware update reported by the system service. An update start clears the last state
 * and shows the screen; after that, onUpdate polls the state and progress every REFRESH_MS through
 * refresh. refresh maps the state to a translated text, shows the progress bar only while
 * downloading, and records when state or progress last changed. It shows the return button once
 * the state is not an update in progress, or once nothing has moved for STALL_TIMEOUT_MS.
 */
#include "Menus/SystemUpdateScreen.h"

#include "Clock.h"
#include "DBus/DBusSystem.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>

namespace {

// The states of a running update. Any other state, including one not known here, counts as
// finished or failed and offers the return button.
constexpr char const* IN_PROGRESS_STATES[] = {"INIT_DOWNLOAD", "DOWNLOADING", "COPYING", "VERIFYING",
                                              "INSTALLING"};

bool isDownloading(std::string const& state)
{
    return state == "INIT_DOWNLOAD" || state == "DOWNLOADING";
}

} // namespace

SystemUpdateScreen::SystemUpdateScreen(GuiScreen* parent)
    : GuiScreen(parent), m_label(new GuiLabel(this, UnicodeString(), true, GuiFontFactory::SIZE_10)),
      m_progressbar(new GuiProgressbar(this, 0.0f, 1.0f)),
      m_return_button(new GuiButton(this, UnicodeString("< ") + getTranslation("@action:button", "RETURN"),
                                    GuiButton::BUTTON_FULL_WIDTH))
{
    // The label fills the space above the progress bar and ends one pixel above it.
    m_label->setRect(1, 5, 126, m_progressbar->getY() - 1);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_return_button->setCallback([this] { hideAll(); });
    m_return_button->setVisible(false);
    // Clearing m_last_state makes the first refresh count as a change, which starts the stall
    // clock at that moment.
    DBusSystem::getInstance()->attachOnUpdateStart([this] {
        m_last_state.clear();
        show();
    });

    // A state missing from this map is shown as its raw name.
    m_state_texts = {
        {"INIT_DOWNLOAD", getTranslation("@info", "Downloading new firmware...")},
        {"DOWNLOADING", getTranslation("@info", "Downloading new firmware...")},
        {"COPYING", getTranslation("@info", "Copying new firmware...")},
        {"VERIFYING", getTranslation("@info", "Checking new firmware...")},
        {"INSTALLING", getTranslation("@info", "Installing new firmware.\nDo not power off printer.")},
        {"FAILED_DOWNLOAD", getTranslation("@info", "Failed to download firmware update.")},
        {"FAILED_USB", getTranslation("@info", "Failed to read firmware update from the USB drive.")},
        {"FAILED_SIGNATURE", getTranslation("@info", "Failed to verify firmware update.")},
    };
}

bool SystemUpdateScreen::isInProgress(std::string const& state)
{
    return std::any_of(std::begin(IN_PROGRESS_STATES), std::end(IN_PROGRESS_STATES),
                       [&state](char const* running) { return state == running; });
}

float SystemUpdateScreen::progressFraction(float percentage)
{
    // The service reports per cent, and -1 when it has no figure.
    if (!std::isfinite(percentage)) {
        return 0.0f;
    }
    return std::clamp(percentage / 100.0f, 0.0f, 1.0f);
}

void SystemUpdateScreen::onFocusGained(FocusSource)
{
    // The frame's update, right after, reads the state.
    m_refresh.restart();
}

void SystemUpdateScreen::onUpdate()
{
    GuiScreen::onUpdate();
    if (m_refresh.due()) {
        refresh();
    }
}

void SystemUpdateScreen::refresh()
{
    auto const [state, progress] = DBusSystem::getInstance()->getUpdateStateAndProgress();
    std::uint64_t const now = getMilliseconds();
    // A change in either value restarts the stall clock; only the time of the last change matters
    // for stalling.
    if (state != m_last_state || progress != m_last_progress) {
        m_last_state = state;
        m_last_progress = progress;
        m_last_change_ms = now;
    }

    auto const text = m_state_texts.find(state);
    m_label->setText(text != m_state_texts.end() ? text->second : UnicodeString(state));
    m_progressbar->setVisible(isDownloading(state));
    m_progressbar->setValue(progressFraction(progress));

    // Example: with STALL_TIMEOUT_MS at 600000, an update whose state and progress have not moved
    // for ten minutes counts as stalled, even though INSTALLING is in progress.
    bool const stalled = now - m_last_change_ms >= STALL_TIMEOUT_MS;
    bool const offerReturn = !isInProgress(state) || stalled;
    // Focus moves to the button only when it first appears, so later refreshes do not pull focus
    // back every second. A running update that starts moving again hides the button once more.
    if (offerReturn && !m_return_button->isVisible()) {
        m_return_button->setVisible(true);
        // A press closes the screen at once.
        focusWidget(m_return_button, -1);
    } else if (!offerReturn) {
        m_return_button->setVisible(false);
    }
}
