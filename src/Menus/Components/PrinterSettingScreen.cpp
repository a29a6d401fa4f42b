/*
 * Each frame reads the printer property, lets the base apply the knob steps, writes a changed
 * value and refreshes the label. readValue sets m_has_value and picks the pending target or the
 * report. readValue also sets m_last_written to what it read, so a report alone never causes a
 * write: only knob steps that move the value away from it do.
 */
#include "Menus/Components/PrinterSettingScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiLabel.h"

#include <cmath>
#include <utility>

PrinterSettingScreen::PrinterSettingScreen(GuiScreen* parent, UnicodeString const& title,
                                           std::string propertyKey, UnicodeString const& unit, int decimals,
                                           double minimum, double maximum, double step)
    : SettingScreen(parent, title, unit, decimals, minimum, maximum, step),
      m_property_key(std::move(propertyKey))
{}

void PrinterSettingScreen::onFetchValueFromSystem()
{
    // A target left from an earlier visit counts no longer.
    m_pending.clear();
    // Makes the next updateLabel write the label even when the value equals what was shown before.
    m_label_current = false;
    readValue();
}

void PrinterSettingScreen::readValue()
{
    Variant const reported = DBusPrinter::getInstance()->getProperty(m_property_key);
    // Only an int or double that is finite counts; a missing, non-numeric, infinite or NaN
    // property leaves the screen without a value.
    m_has_value = (reported.isInt() || reported.isDouble()) && std::isfinite(reported.getDouble());
    if (!m_has_value) {
        m_pending.clear();
        return;
    }
    double const value = m_pending.resolve(reported.getDouble());
    setValue(value);
    m_last_written = value;
}

void PrinterSettingScreen::onUpdate()
{
    // A value changed elsewhere shows, unless a target of ours still waits.
    readValue();
    // The base's onUpdate applies the frame's steps through updateRotation, so the write below
    // already sees the stepped value.
    SettingScreen::onUpdate();
    onUpdateSystemState();
    updateLabel();
}

void PrinterSettingScreen::updateRotation(int steps)
{
    // Steps from an unknown value would write a number out of nothing.
    if (m_has_value) {
        SettingScreen::updateRotation(steps);
    }
}

void PrinterSettingScreen::onUpdateSystemState()
{
    // Steps that clamp at an end leave the value equal to the last write, and nothing is sent.
    if (!m_has_value || getValue() == m_last_written) {
        return;
    }
    double const target = getValue();
    // Example: 100 was read, and 2 steps of 5 give 110, so 110 is written and expected. The
    // printer still reports 100 in the next frame, but resolve returns 110, and further steps
    // count from 110.
    if (DBusPrinter::getInstance()->setProperty(m_property_key, Variant(target))) {
        m_pending.expect(target);
        m_last_written = target;
    } else {
        // Refused: the printer's own value is what holds.
        m_pending.clear();
        // With the target cleared, this read brings the printer's value back in the same frame.
        readValue();
    }
}

void PrinterSettingScreen::updateLabel()
{
    std::optional<double> const shown = m_has_value ? std::optional<double>(getValue()) : std::nullopt;
    // Two empty optionals compare equal, so a value that stays missing does not rewrite the label
    // either.
    if (m_label_current && shown == m_shown) {
        return;
    }
    m_label_current = true;
    m_shown = shown;
    if (shown) {
        SettingScreen::updateLabel();
    } else {
        m_value_label->setText(UnicodeString());
    }
}
