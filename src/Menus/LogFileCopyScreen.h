#pragma once

#include "Gui/GuiScreen.h"

#include <string>
#include <vector>

class GuiButton;
class InfoScreen;

// Copies the printer's log files to the USB drive mounted last, asking for a
// drive while there is none. One copy starts per showing. The screen closes
// when the copy succeeds, says so when it fails, and can always be left with
// its return button (the copy then goes on without anyone watching).
class LogFileCopyScreen : public GuiScreen
{
public:
    explicit LogFileCopyScreen(GuiScreen* parent);

    void show() override;
    void onFocusGained(FocusSource source) override;

    // The drive that the copy went to; empty before one started.
    std::string const& getTarget() const { return m_target; }
    InfoScreen* getErrorScreen() const { return m_error_screen; }
    InfoScreen* getInsertDriveScreen() const { return m_insert_drive_screen; }

private:
    void onCopied(bool success);

    InfoScreen* m_error_screen;
    InfoScreen* m_insert_drive_screen;
    GuiButton* m_return_button;
    std::string m_target;
    bool m_copy_started = false;
};
