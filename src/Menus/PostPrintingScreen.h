#pragma once

#include "DBus/DBusPrinter.h"
#include "Gui/GuiScreen.h"
#include "RefreshTimer.h"
#include "UnicodeString.h"

#include <cstdint>
#include <string>

class BackConfirmScreen;
class GuiButton;
class GuiLabel;
class GuiProgressbar;

// Covers the printing menu while the printer finishes a print: it pulls the
// material back out of the Hotcarts and lets them cool. The person may skip
// that with START NEW PRINT once it has begun, after a warning.
class PostPrintingScreen : public GuiScreen
{
public:
    static constexpr char const* PRINT_PROCEDURE = "PRINT";
    static constexpr char const* DEPRIME_PROCEDURE = "DEPRIME";
    // What the screen shows is read again at most this often.
    static constexpr std::uint64_t REFRESH_MS = 500;
    static constexpr std::uint64_t METADATA_MAX_AGE_MS = 500;

    explicit PostPrintingScreen(GuiScreen* parent);

    void onUpdate() override;
    void onFocusGained(FocusSource source) override;

    // "Print finished." or "Print aborted.", from the print's metadata.
    static UnicodeString endText(DBusPrinter::MetaData const& printMetaData);

    int getHotendCount() const { return m_hotend_count; }
    GuiLabel* getTitleLabel() const { return m_title_label; }
    GuiLabel* getInfoLabel() const { return m_info_label; }
    GuiProgressbar* getProgressbar() const { return m_progress_bar; }
    GuiButton* getStartNewPrintButton() const { return m_start_new_print_button; }
    GuiLabel* getPleaseWaitLabel() const { return m_please_wait_label; }
    BackConfirmScreen* getSkipConfirmation() const { return m_skip_confirmation; }

private:
    void followPrintStep(std::string const& step);
    void setDeprimeRunning(bool running);

    int m_hotend_count;
    GuiLabel* m_title_label;
    GuiLabel* m_info_label;
    GuiProgressbar* m_progress_bar;
    GuiButton* m_start_new_print_button;
    GuiLabel* m_please_wait_label;
    BackConfirmScreen* m_skip_confirmation;
    RefreshTimer m_refresh{REFRESH_MS};
};
