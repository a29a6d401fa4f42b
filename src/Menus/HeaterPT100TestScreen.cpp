/*
 * Runs the heater-sensor test as a diagnostics screen that closes at its end. start sends the
 * target and timing parameters, and onStarted turns the button into a cancel that sends ABORT.
 * Each metadata update picks the bottom line and the per-hotend lines from the procedure's STATUS.
 * While preparing and stabilising, each line shows live nozzle data; while heating, the start
 * temperature against the current one; at the end, the rise from start to end judged against
 * MINIMUM_RISE. At FINISHED the button switches to sending FINISH.
 */
#include "Menus/HeaterPT100TestScreen.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Values = std::map<UnicodeString, UnicodeString>;
using States = HeaterPT100TestScreen::ProcedureStates;

// The info text takes the upper part of the screen, and the bottom label holds the countdown or
// waiting line.
constexpr Rectangle TEXT_RECT{1, 5, 126, 36};
constexpr Rectangle BOTTOM_RECT{1, 38, 126, 12};

double metadataValue(DBusPrinter::MetaData const& metadata, char const* which, int index)
{
    // For "start" and index 0 the key is "start_temperature_hotend_0". Indices are 0-based here,
    // and a missing key reads 0.
    std::string const key = std::string(which) + "_temperature_hotend_" + std::to_string(index);
    auto const value = metadata.find(key);
    return value != metadata.end() ? value->second.getDouble() : 0.0;
}

} // namespace

HeaterPT100TestScreen::HeaterPT100TestScreen(GuiScreen* parent)
    : DiagnosticsTestScreen(parent, PROCEDURE_KEY, AtEnd::CLOSE),
      m_bottom_label(new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10))
{
    m_info_label->setRect(TEXT_RECT);
    m_bottom_label->setRect(BOTTOM_RECT);
}

void HeaterPT100TestScreen::onStarted()
{
    setButtonText(getTranslation("@action:button", "CANCEL"));
    setButtonMessage("ABORT");
    m_bottom_label->setText(
        getTranslation("@info:status", "Will start on {temperature}")
            .formatMap(Values{
                {"temperature", MetaDataHelper::getInstance()->formatTemperature(TARGET_TEMPERATURE)}}));
}

bool HeaterPT100TestScreen::start()
{
    // TARGET_TEMPERATURE is sent as the string "100"; both timing values are fixed.
    return DiagnosticsTestScreen::start({
        {"target", std::to_string(TARGET_TEMPERATURE)},
        {"heating_time", "10"},
        {"settling_time", "4"},
    });
}

void HeaterPT100TestScreen::onMetaData(DBusPrinter::MetaData const& metadata)
{
    auto const status = metadata.find("STATUS");
    // A missing STATUS gives an empty state, which matches no known state and so returns early
    // below.
    std::string const state = status != metadata.end() ? status->second.getString() : std::string();
    // PREPARING changes neither the bottom label nor the button, but still falls through to draw
    // the hotend lines.
    if (state == States::STABILIZING || state == States::HEATING) {
        m_bottom_label->setText(remainingText(metadata));
    } else if (state == States::HEATING_DONE) {
        m_bottom_label->setText(getTranslation("@info:status", "Waiting..."));
    } else if (state == States::FINISHED) {
        m_bottom_label->setText(UnicodeString());
        setButtonMessage("FINISH");
        setButtonText(getTranslation("@action:button", "FINISHED"));
    } else if (state != States::PREPARING) {
        // Nothing to show before the first known state.
        return;
    }

    // The printer's hotend count is clamped to between 0 and SLOT_COUNT, so a missing or odd value
    // cannot ask for slots beyond the head. A negative count gives no lines.
    int const hotends = std::clamp(DBusPrinter::getInstance()->getProperty("hotend_count").getInt(), 0,
                                   DBusPrinterHeadSlot::SLOT_COUNT);
    std::vector<UnicodeString> lines;
    for (int index = 0; index < hotends; ++index) {
        lines.push_back(hotendLine(index, state, metadata));
    }
    setInfoText(UnicodeString("\n").join(lines));
}

UnicodeString HeaterPT100TestScreen::remainingText(DBusPrinter::MetaData const& metadata) const
{
    auto const remaining = metadata.find("REMAINING");
    // A missing REMAINING counts as 0 seconds.
    float const seconds =
        remaining != metadata.end() ? static_cast<float>(remaining->second.getDouble()) : 0.0f;
    return UnicodeString(seconds, 0) + " " + getTranslation("@info:progress", "sec.");
}

UnicodeString HeaterPT100TestScreen::hotendLine(int index, std::string const& state,
                                                DBusPrinter::MetaData const& metadata) const
{
    MetaDataHelper const* helper = MetaDataHelper::getInstance();
    // The shown number starts at 1, while the metadata keys use index.
    UnicodeString const number(index + 1);
    if (state == States::PREPARING || state == States::STABILIZING) {
        return UnicodeString("{hotend_nr}: {hotend_temperatures}")
            .formatMap(Values{{"hotend_nr", number},
                              {"hotend_temperatures", helper->getNozzleTemperatureData(index)}});
    }
    if (state == States::HEATING || state == States::HEATING_DONE) {
        return UnicodeString("{hotend_nr}: {start_temperature} / {current_temperature}")
            .formatMap(Values{
                {"hotend_nr", number},
                {"start_temperature",
                 helper->formatTemperature(static_cast<int>(metadataValue(metadata, "start", index)))},
                {"current_temperature", helper->formatTemperature(helper->getNozzleTemperature(index))},
            });
    }
    // Only FINISHED reaches this point, since the other states returned above. For example, start
    // 24.6 and end 41.2 give a rise of 16.6, shown as 16 and passing because 16.6 is at least 15.
    // The shown value is truncated, but the verdict uses the exact rise, so 14.9 fails and 15.0
    // passes.
    double const rise = metadataValue(metadata, "end", index) - metadataValue(metadata, "start", index);
    return getTranslation("@info", "{hotend_nr}: {delta}T = {temp_diff} {result}")
        .formatMap(Values{
            {"hotend_nr", number},
            {"delta", UnicodeString("\u0394")},
            {"temp_diff", helper->formatTemperature(static_cast<int>(rise))},
            {"result",
             rise >= MINIMUM_RISE ? getTranslation("@info", "OK") : getTranslation("@info", "FAIL")},
        });
}
