#pragma once

#include "Menus/Components/TwoButtonScreen.h"

#include <utility>

// A step to go on with or to cancel. It stays open after either answer: its
// owner hides it or moves on.
class CancelContinueScreen : public TwoButtonScreen
{
public:
    CancelContinueScreen(GuiScreen* parent, UnicodeString const& infoText);

    void setOnCancelAnswer(std::function<void()> callback) { setOnLeftButton(std::move(callback)); }
    void setOnContinueAnswer(std::function<void()> callback) { setOnRightButton(std::move(callback)); }
};
