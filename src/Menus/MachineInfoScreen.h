#pragma once

#include "Menus/Components/RefreshedInfoScreen.h"

#include <cstdint>

// What identifies the machine and its Hotcarts: type, firmware version,
// hardware type and, per Hotcart, its serial number, time hot, material
// extruded and highest temperature. Read when the screen comes forward and
// once a second after that.
class MachineInfoScreen : public RefreshedInfoScreen
{
public:
    static constexpr std::uint64_t REFRESH_MS = 1000;

    explicit MachineInfoScreen(GuiScreen* parent);

protected:
    void refresh() override;

private:
    UnicodeString hotendBlocks(int index) const;
};
