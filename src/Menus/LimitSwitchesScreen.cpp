/*
 * Runs the end stop procedure through the diagnostics base and turns each metadata report into one
 * line per axis. An axis is marked with X while its switch reports a nonzero value. The lines
 * replace the info text on every report.
 */
#include "Menus/LimitSwitchesScreen.h"

#include "Gui/Widgets/GuiLabel.h"
#include "Translation.h"

#include <map>
#include <vector>

namespace {

constexpr char const* AXES[] = {"X", "Y", "Z"};
constexpr int CONTENT_BOTTOM = 48;

} // namespace

LimitSwitchesScreen::LimitSwitchesScreen(GuiScreen* parent)
    : DiagnosticsTestScreen(parent, PROCEDURE_KEY, AtEnd::CLOSE),
      m_line_format(getTranslation("@info", "{endpoint} [{endpoint_trigger}]"))
{
    auto* title = new GuiLabel(this, getTranslation("@info:title", "Test limit switches"), false,
                               GuiFontFactory::SIZE_10);
    title->setRect(1, 5, 126, 12);
    int const top = title->getY() + title->getHeight();
    // Fills from below the title down to row CONTENT_BOTTOM; with the title at 5 and height 12
    // this is rows 17 to 48, a height of 31.
    m_info_label->setRect(1, top, 126, CONTENT_BOTTOM - top);
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
}

void LimitSwitchesScreen::onMetaData(DBusPrinter::MetaData const& metadata)
{
    std::vector<UnicodeString> lines;
    for (char const* axis : AXES) {
        auto const value = metadata.find(axis);
        // A switch that the metadata does not mention counts as not pressed.
        bool const triggered = value != metadata.end() && value->second.getInt() != 0;
        lines.push_back(m_line_format.formatMap(std::map<UnicodeString, UnicodeString>{
            {"endpoint", UnicodeString(axis)},
            {"endpoint_trigger", UnicodeString(triggered ? "X" : " ")},
        }));
    }
    // With only X pressed and the untranslated format this gives three lines: "X [X]", "Y [ ]" and
    // "Z [ ]".
    setInfoText(UnicodeString("\n").join(lines));
}
