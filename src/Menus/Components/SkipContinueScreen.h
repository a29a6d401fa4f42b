#pragma once

#include "Menus/Components/TwoButtonScreen.h"

#include <utility>

// A step that may be skipped; either answer closes it.
class SkipContinueScreen : public TwoButtonScreen
{
public:
    SkipContinueScreen(GuiScreen* parent, UnicodeString const& infoText);

    void setOnSkipAnswer(std::function<void()> callback) { setOnLeftButton(std::move(callback)); }
    void setOnContinueAnswer(std::function<void()> callback) { setOnRightButton(std::move(callback)); }
};
