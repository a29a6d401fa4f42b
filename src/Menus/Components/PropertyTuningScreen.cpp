#include "Menus/Components/PropertyTuningScreen.h"

#include "DBus/DBusObjectWithProperties.h"
#include "Gui/Widgets/GuiLabel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

PropertyTuningScreen::PropertyTuningScreen(GuiScreen* parent, UnicodeString const& description,
                                           DBusObjectWithProperties* object, std::string property,
                                           int minimum, int maximum, WriteAs writeAs)
    : ParameterTuningScreen(parent, description), m_object(object), m_property(std::move(property)),
      m_minimum(minimum), m_maximum(maximum), m_write_as(writeAs)
{
    followProperty(object, m_property);
}

void PropertyTuningScreen::followProperty(DBusObjectWithProperties* object, std::string const& name)
{
    // Screens live as long as the program, like the callbacks.
    object->attachPropertyChanged(name, [this](Variant const&) { m_label_stale = true; });
}

void PropertyTuningScreen::onFocusGained(FocusSource source)
{
    ParameterTuningScreen::onFocusGained(source);
    // A target left from an earlier visit counts no longer.
    m_pending.clear();
    m_label_stale = true;
}

void PropertyTuningScreen::onUpdate()
{
    ParameterTuningScreen::onUpdate();
    // A target that the report confirmed or that waited too long is dropped
    // here, whether or not the label reads the value, and the label then
    // shows the report; otherwise the label is laid out again only when
    // something it shows changed.
    if (m_pending.isWaiting()) {
        static_cast<void>(getValue());
        m_label_stale = m_label_stale || !m_pending.isWaiting();
    }
    if (m_label_stale) {
        m_label_stale = false;
        m_value_label->setText(getValueText());
    }
}

std::optional<int> PropertyTuningScreen::getValue()
{
    Variant const reported = m_object->getProperty(m_property);
    if (!reported.isInt() && !reported.isDouble()) {
        m_pending.clear();
        return std::nullopt;
    }
    return static_cast<int>(m_pending.resolve(reported.getInt()));
}

void PropertyTuningScreen::updateRotation(int steps)
{
    std::optional<int> const current = getValue();
    if (!current) {
        return;
    }
    long long const wanted = static_cast<long long>(*current) + steps;
    int const target = static_cast<int>(std::clamp<long long>(wanted, m_minimum, m_maximum));
    if (target == *current) {
        return;
    }
    Variant const value = m_write_as == WriteAs::DOUBLE ? Variant(static_cast<double>(target))
                                                        : Variant(static_cast<std::int32_t>(target));
    if (m_object->setProperty(m_property, value)) {
        m_pending.expect(target);
    } else {
        m_pending.clear();
    }
    m_label_stale = true;
}
