#pragma once

#include "Menus/Components/InfoScreen.h"

// Says that a system update completed, naming the version the system service
// reports when the screen is built. Only start-up shows it, when the service
// says an update was just completed; its button acknowledges that.
class UpdateCompletedScreen : public InfoScreen
{
public:
    explicit UpdateCompletedScreen(GuiScreen* parent);

    // Acknowledges the completed update, then closes.
    void executeDefaultAction() override;
};
