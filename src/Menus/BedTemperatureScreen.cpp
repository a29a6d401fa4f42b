/*
 * Builds the build plate temperature screen on the bed's pre-tune target, written as a double from
 * 0 to 120, and follows the current and target temperatures; the label text comes from the status
 * helper's bed data.
 */
#include "Menus/BedTemperatureScreen.h"

#include "DBus/DBusPrinterBed.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

BedTemperatureScreen::BedTemperatureScreen(GuiScreen* parent)
    : PropertyTuningScreen(parent, getTranslation("@title:window", "Set build plate temperature"),
                           DBusPrinterBed::getInstance(), "pre_tune_target_temperature", MINIMUM, MAXIMUM,
                           WriteAs::DOUBLE)
{
    setRotationSpeedThreshold(5, 5.0);
    followProperty(DBusPrinterBed::getInstance(), "current_temperature");
    followProperty(DBusPrinterBed::getInstance(), "target_temperature");
}

UnicodeString BedTemperatureScreen::getValueText()
{
    return MetaDataHelper::getInstance()->getBedTemperatureData(-1);
}
