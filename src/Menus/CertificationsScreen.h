#pragma once

#include "Menus/Components/MultiButtonMenu.h"

// The certification marks of the printer, as pictures in a list.
class CertificationsScreen : public MultiButtonMenu
{
public:
    static constexpr Rectangle LISTBOX_RECT{1, 5, 126, 57};

    explicit CertificationsScreen(GuiScreen* parent);
};
