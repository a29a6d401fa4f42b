/*
 * Builds the offset tuning screen on PropertyTuningScreen, handing it the offset property, the
 * bounds and a double write, and adds a label for the current and target temperature. That label
 * is refreshed lazily. Property-change callbacks and regaining focus only set m_temperature_stale,
 * and the next onUpdate reads both properties and rewrites the text once. The offset row's text
 * comes from the getValueText override, which shows the offset with an explicit sign.
 */
#include "Menus/TweakTemperatureScreen.h"

#include "DBus/DBusObjectWithProperties.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

#include <map>
#include <optional>

TweakTemperatureScreen::TweakTemperatureScreen(GuiScreen* parent, DBusObjectWithProperties* object)
    : PropertyTuningScreen(parent, getTranslation("@title:window", "Set temperature"), object,
                           "tune_offset_temperature", MINIMUM_OFFSET, MAXIMUM_OFFSET, WriteAs::DOUBLE),
      m_object(object),
      m_temperature_label(new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10))
{
    // Title, temperature and offset one under the other, each row's top on
    // the bottom row of the one above.
    m_description_label->setRect(1, 5, 126, 12);
    // With a height of 12 and one shared row, the tops come to 5, 16 and 27.
    m_temperature_label->setRect(1, m_description_label->getY() + m_description_label->getHeight() - 1, 126,
                                 12);
    m_value_label->setRect(1, m_temperature_label->getY() + m_temperature_label->getHeight() - 1, 126, 12);
    // Screens live as long as the program, like the callbacks.
    for (char const* name : {"current_temperature", "target_temperature"}) {
        // A change of either property only marks the label stale, so a burst of changes costs one
        // rewrite at the next update.
        object->attachPropertyChanged(name, [this](Variant const&) { m_temperature_stale = true; });
    }
}

void TweakTemperatureScreen::onFocusGained(FocusSource source)
{
    PropertyTuningScreen::onFocusGained(source);
    // Marked stale so the label is read again each time the screen comes forward, whatever changed
    // while it was away.
    m_temperature_stale = true;
}

void TweakTemperatureScreen::onUpdate()
{
    // The base update runs on every frame; only the temperature label is skipped when nothing
    // changed.
    PropertyTuningScreen::onUpdate();
    if (!m_temperature_stale) {
        return;
    }
    // Cleared here, so the two properties are read once per change or focus gain rather than every
    // frame.
    m_temperature_stale = false;
    MetaDataHelper const* helper = MetaDataHelper::getInstance();
    // Both temperatures are read as whole numbers and formatted by MetaDataHelper, then joined by
    // a slash as current over target.
    m_temperature_label->setText(
        UnicodeString("{current_temperature}/{target_temperature}")
            .formatMap(std::map<UnicodeString, UnicodeString>{
                {"current_temperature",
                 helper->formatTemperature(m_object->getProperty("current_temperature").getInt())},
                {"target_temperature",
                 helper->formatTemperature(m_object->getProperty("target_temperature").getInt())},
            }));
}

// Only a non-negative offset gets a "+" added: 0 gives "+0" and 5 gives "+5".
UnicodeString TweakTemperatureScreen::formatOffset(int offset)
{
    // A negative number carries its own minus sign.
    return UnicodeString(offset >= 0 ? "+" : "") + UnicodeString(offset);
}

UnicodeString TweakTemperatureScreen::getValueText()
{
    std::optional<int> const offset = getValue();
    // An empty optional from getValue shows as empty text rather than a number.
    return offset ? formatOffset(*offset) : UnicodeString();
}
