#pragma once

#include "Menus/Components/TwoButtonScreen.h"

#include <utility>

// A step to go on with, or to go back from; either answer closes it.
class BackContinueScreen : public TwoButtonScreen
{
public:
    BackContinueScreen(GuiScreen* parent, UnicodeString const& infoText);

    void setOnBackAnswer(std::function<void()> callback) { setOnLeftButton(std::move(callback)); }
    void setOnContinueAnswer(std::function<void()> callback) { setOnRightButton(std::move(callback)); }
};
