#pragma once

#include "Gui/GuiScreen.h"

#include <memory>
#include <string>

class GuiImage;

// The splash picture, in front of everything created after it while the
// printer service reports its "state" as "booting".
class SplashScreen : public GuiScreen
{
public:
    static constexpr char const* IMAGE = "splash.png";
    static constexpr char const* BOOTING_STATE = "booting";

    explicit SplashScreen(GuiScreen* parent);

    void draw() override;

private:
    void followState(std::string const& state);

    std::shared_ptr<GuiImage> m_image;
};
