/*
 * Tunes one hotend slot's pre_tune_target_temperature, written as an integer between 0 and 300. It
 * follows that slot's current and target temperature so the label can follow changes to either,
 * and takes the label text from the nozzle-data helper for the same index.
 */
#include "Menus/HotendTemperatureScreen.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

HotendTemperatureScreen::HotendTemperatureScreen(GuiScreen* parent, int hotendIndex)
    : PropertyTuningScreen(parent, getTranslation("@title:window", "Set temperature"),
                           DBusPrinterHeadSlot::getInstance(hotendIndex), "pre_tune_target_temperature",
                           MINIMUM, MAXIMUM, WriteAs::INTEGER),
      m_hotend_index(hotendIndex)
{
    setRotationSpeedThreshold(5, 5.0);
    // Both properties are followed on the same slot as the one being written.
    followProperty(DBusPrinterHeadSlot::getInstance(hotendIndex), "current_temperature");
    followProperty(DBusPrinterHeadSlot::getInstance(hotendIndex), "target_temperature");
}

UnicodeString HotendTemperatureScreen::getValueText()
{
    return MetaDataHelper::getInstance()->getNozzleTemperatureData(m_hotend_index);
}
