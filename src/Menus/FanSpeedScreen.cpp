/*
 * Tunes the print head's cooling_fan_speed property within 0 to 100, written as an integer. It
 * shows the current value with a percent sign, or empty text while no value is known.
 */
#include "Menus/FanSpeedScreen.h"

#include "DBus/DBusPrinterHead.h"
#include "Translation.h"

#include <optional>

FanSpeedScreen::FanSpeedScreen(GuiScreen* parent)
    : PropertyTuningScreen(parent, getTranslation("@title:window", "Set fan speed"),
                           DBusPrinterHead::getInstance(), "cooling_fan_speed", MINIMUM, MAXIMUM,
                           WriteAs::INTEGER)
{}

UnicodeString FanSpeedScreen::getValueText()
{
    std::optional<int> const speed = getValue();
    return speed ? UnicodeString(*speed) + "%" : UnicodeString();
}
