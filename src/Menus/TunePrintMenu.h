#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <vector>

class FanSpeedScreen;
class FrameLightBrightnessScreen;
class JobInfoScreen;
class NetworkStateInfoScreen;
class QuestionScreen;
class TuneCartridgeMenu;
class TweakTemperatureScreen;

// Adjusts a running print: abort it (after a question), its speed, the build
// plate's temperature, the fan, each extruder's menu, and shows the network
// and where the job came from; the frame light's brightness as well. Status
// lines that come from the property caches are read twice a second while
// shown, those that ask a service no more often.
class TunePrintMenu : public MultiButtonMenu
{
public:
    static constexpr char const* PRINT_PROCEDURE = "PRINT";
    static constexpr char const* ABORT_MESSAGE = "ABORT";

    explicit TunePrintMenu(GuiScreen* parent);

    QuestionScreen* getAbortQuestion() const { return m_abort_question; }
    TweakTemperatureScreen* getBedTemperatureScreen() const { return m_bed_temperature_screen; }
    FanSpeedScreen* getFanSpeedScreen() const { return m_fan_speed_screen; }
    FrameLightBrightnessScreen* getFrameLightScreen() const { return m_frame_light_screen; }
    NetworkStateInfoScreen* getNetworkScreen() const { return m_network_screen; }
    JobInfoScreen* getJobInfoScreen() const { return m_job_info_screen; }
    // One per hot-end slot that exists.
    std::vector<TuneCartridgeMenu*> const& getCartridgeMenus() const { return m_cartridge_menus; }

private:
    QuestionScreen* m_abort_question;
    TweakTemperatureScreen* m_bed_temperature_screen;
    FanSpeedScreen* m_fan_speed_screen;
    FrameLightBrightnessScreen* m_frame_light_screen;
    NetworkStateInfoScreen* m_network_screen;
    JobInfoScreen* m_job_info_screen;
    std::vector<TuneCartridgeMenu*> m_cartridge_menus;
};
