#pragma once

#include "Menus/Components/InfoScreen.h"

// Shows, in large type, the profile that is being written into the Hotcarts;
// its button goes back to the list of profiles.
class HotcartProfileScreen : public InfoScreen
{
public:
    explicit HotcartProfileScreen(GuiScreen* parent);
};
