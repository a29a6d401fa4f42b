#pragma once

#include "Menus/Components/ParameterTuningScreen.h"
#include "Menus/Components/PendingTarget.h"

#include <optional>
#include <string>

class DBusObjectWithProperties;

// A value screen on one numeric property of a remote object, in whole units
// from a minimum to a maximum. The knob steps of a frame go out as one write
// of the new value, kept in the range; nothing is written when that leaves
// the value as it stands (a knob turned on past an end), nor while the
// service reports no value to count from. Steps turned before the service
// reports a value written count from that value (PendingTarget), and a
// refused write is forgotten. The value label is rewritten when the screen
// comes forward, after a write and when a property it shows changes, not
// every frame.
class PropertyTuningScreen : public ParameterTuningScreen
{
public:
    enum class WriteAs
    {
        INTEGER,
        DOUBLE,
    };

    PropertyTuningScreen(GuiScreen* parent, UnicodeString const& description,
                         DBusObjectWithProperties* object, std::string property, int minimum, int maximum,
                         WriteAs writeAs);

    void onFocusGained(FocusSource source) override;
    void onUpdate() override;

    // Where the value stands: the target last written until the service
    // reports it, otherwise the service's value truncated to a whole number;
    // none while the service reports no value.
    std::optional<int> getValue();
    int getMinimum() const { return m_minimum; }
    int getMaximum() const { return m_maximum; }

protected:
    void updateRotation(int steps) override;
    // The text of the value label.
    virtual UnicodeString getValueText() = 0;
    // The label follows this property of object as well.
    void followProperty(DBusObjectWithProperties* object, std::string const& name);

private:
    DBusObjectWithProperties* m_object;
    std::string m_property;
    int m_minimum;
    int m_maximum;
    WriteAs m_write_as;
    PendingTarget m_pending;
    bool m_label_stale = true;
};
