#pragma once

#include "Gui/Widgets/GuiListEntryText.h"

class GuiScreen;

// "< Return": closes the menu it belongs to.
class GuiListEntryReturn : public GuiListEntryText
{
public:
    explicit GuiListEntryReturn(GuiScreen* screen);
};
