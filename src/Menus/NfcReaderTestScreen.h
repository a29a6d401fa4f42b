#pragma once

#include "Menus/Components/RefreshedInfoScreen.h"

#include <cstdint>

// The spool tags that the NFC reader sees, with their data and the Hotcarts
// they are linked to, asked once a second.
class NfcReaderTestScreen : public RefreshedInfoScreen
{
public:
    static constexpr std::uint64_t REFRESH_MS = 1000;

    explicit NfcReaderTestScreen(GuiScreen* parent);

protected:
    void refresh() override;
};
