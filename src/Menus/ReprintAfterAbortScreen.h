#pragma once

#include "Menus/Components/QuestionScreen.h"

// After an aborted print, asks whether to print the same job again, while
// the printer's procedure waits for the answer.
class ReprintAfterAbortScreen : public QuestionScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "REPRINT_AFTER_ABORT";

    explicit ReprintAfterAbortScreen(GuiScreen* parent);
};
