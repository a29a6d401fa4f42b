/*
 * Renders the extrusion test from the TEST_EXTRUSION procedure's metadata. A start passes the
 * feeder index as hotend_nr. Each metadata update rebuilds the whole text: the extruder number,
 * the extruded and measured lengths, and a verdict line once the result is PASS or FAIL.
 */
#include "Menus/ExtrusionTestScreen.h"

#include "Translation.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Values = std::map<UnicodeString, UnicodeString>;

// A missing key yields a default Variant, so partial metadata early in a run still formats instead
// of failing.
Variant valueOf(DBusPrinter::MetaData const& metadata, char const* key)
{
    auto const value = metadata.find(key);
    return value != metadata.end() ? value->second : Variant();
}

} // namespace

ExtrusionTestScreen::ExtrusionTestScreen(GuiScreen* parent)
    : DiagnosticsTestScreen(parent, PROCEDURE_KEY, AtEnd::KEEP_RESULTS)
{
    // Called here as well, so the button reads CANCEL even before the first start.
    onStarted();
}

bool ExtrusionTestScreen::start(int index)
{
    return DiagnosticsTestScreen::start({{"hotend_nr", std::to_string(index)}});
}

void ExtrusionTestScreen::onStarted()
{
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "CANCEL"));
}

void ExtrusionTestScreen::onMetaData(DBusPrinter::MetaData const& metadata)
{
    // Lengths in millimetres with one decimal.
    auto const length = [&metadata](char const* key) {
        // The Variant is read as a double and shown with one decimal place in millimetres.
        return UnicodeString(static_cast<float>(valueOf(metadata, key).getDouble()), 1);
    };
    std::vector<UnicodeString> lines{
        getTranslation("@info:status", "Extruder {display_hotend_nr}")
            .formatMap(Values{
                {"display_hotend_nr", UnicodeString(valueOf(metadata, "display_hotend_nr").getInt())}}),
        getTranslation("@info:status", "Extruded: {length} mm")
            .formatMap(Values{{"length", length("extruded_length")}}),
        getTranslation("@info:status", "Measured: {length} mm")
            .formatMap(Values{{"length", length("measured_length")}}),
    };
    std::string const result = valueOf(metadata, "result").getString();
    // Any other result, such as an empty one while the test runs, adds no verdict line.
    if (result == "PASS") {
        lines.push_back(getTranslation("@info", "PASS"));
    } else if (result == "FAIL") {
        lines.push_back(getTranslation("@info", "FAIL"));
    }
    setInfoText(UnicodeString("\n").join(lines));
}
