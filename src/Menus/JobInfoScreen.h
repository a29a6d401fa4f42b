#pragma once

#include "Menus/Components/RefreshedInfoScreen.h"

#include <cstdint>

class GuiLabel;

// Where the running print came from: the USB drive, the web side (with the
// user and the application that sent it), the cluster and so on. The origin
// is read when the screen comes forward and twice a second after that.
class JobInfoScreen : public RefreshedInfoScreen
{
public:
    static constexpr std::uint64_t REFRESH_MS = 500;

    explicit JobInfoScreen(GuiScreen* parent);

protected:
    void refresh() override;

private:
    GuiLabel* m_origin_label;
};
