#pragma once

#include "Menus/Components/PendingTarget.h"
#include "Menus/Components/SettingScreen.h"

#include <optional>
#include <string>

// A setting screen on one numeric property of the printer object (the print
// speed, the material flow). The knob steps of a frame go out as one write,
// sent in the pass that took them. While the printer reports no number for
// the property the screen shows no value and writes nothing; a write the
// printer refuses is dropped and the printer's value shows again; steps
// turned before the printer reports a write count from that write
// (PendingTarget).
class PrinterSettingScreen : public SettingScreen
{
public:
    PrinterSettingScreen(GuiScreen* parent, UnicodeString const& title, std::string propertyKey,
                         UnicodeString const& unit, int decimals, double minimum, double maximum,
                         double step);

    void onUpdate() override;
    // Rewrites the label only when what it shows changes.
    void updateLabel() override;

    std::string const& getPropertyKey() const { return m_property_key; }
    // False while the printer reports no number for the property.
    bool hasValue() const { return m_has_value; }

protected:
    void updateRotation(int steps) override;
    void onUpdateSystemState() override;
    void onFetchValueFromSystem() override;

private:
    // Takes the value from the printer's property cache (no call), or the
    // target that waits for the printer's report.
    void readValue();

    std::string m_property_key;
    double m_last_written = 0;
    bool m_has_value = false;
    PendingTarget m_pending;
    // What the label shows: none for no value; m_label_current is false
    // until the label is first written after the screen came forward.
    std::optional<double> m_shown;
    bool m_label_current = false;
};
