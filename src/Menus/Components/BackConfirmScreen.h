#pragma once

#include "Menus/Components/TwoButtonScreen.h"

#include <utility>

// A question to confirm, or to go back from; either answer closes it.
class BackConfirmScreen : public TwoButtonScreen
{
public:
    BackConfirmScreen(GuiScreen* parent, UnicodeString const& infoText);

    void setOnBackAnswer(std::function<void()> callback) { setOnLeftButton(std::move(callback)); }
    void setOnConfirmAnswer(std::function<void()> callback) { setOnRightButton(std::move(callback)); }
};
