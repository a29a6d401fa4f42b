#pragma once

#include "Menus/Components/InfoScreen.h"
#include "RefreshTimer.h"

#include <cstdint>

// An info screen whose text comes from the services: refresh() reads it when
// the screen comes forward and again once every period while it stays, never
// every frame.
class RefreshedInfoScreen : public InfoScreen
{
public:
    RefreshedInfoScreen(GuiScreen* parent, UnicodeString const& title, UnicodeString const& infoText,
                        std::uint64_t periodMs);

    void onFocusGained(FocusSource source) override;
    void onUpdate() override;

protected:
    // Reads what the screen shows and sets it.
    virtual void refresh() = 0;
    // The next frame refreshes, whatever the period.
    void refreshSoon() { m_refresh.restart(); }

private:
    RefreshTimer m_refresh;
};
