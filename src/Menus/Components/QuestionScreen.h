#pragma once

#include "Menus/Components/TwoButtonScreen.h"

#include <utility>

// A yes-or-no question; either answer closes it, also one without a callback.
class QuestionScreen : public TwoButtonScreen
{
public:
    QuestionScreen(GuiScreen* parent, UnicodeString const& infoText);

    void setOnNoAnswer(std::function<void()> callback) { setOnLeftButton(std::move(callback)); }
    void setOnYesAnswer(std::function<void()> callback) { setOnRightButton(std::move(callback)); }
};
