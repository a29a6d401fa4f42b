#pragma once

#include "Menus/Components/RefreshedInfoScreen.h"

#include <cstdint>

// Whether the spool holder's NFC reader is there, asked once a second.
class NfcHardwareTestScreen : public RefreshedInfoScreen
{
public:
    static constexpr std::uint64_t REFRESH_MS = 1000;

    explicit NfcHardwareTestScreen(GuiScreen* parent);

protected:
    void refresh() override;
};
