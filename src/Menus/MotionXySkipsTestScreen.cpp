/*
 * Builds the XY motion stress test's result table from the procedure's metadata and sets it as the
 * screen's info text. The "accelerations" entry lists the accelerations tried, separated by
 * commas. For each one, the keys X_<a>_OK and Y_<a>_OK hold the outcome per axis. onMetaData
 * rebuilds the whole table on every metadata update, and result turns one key into the pending,
 * FAIL or PASS text, all three translated once in the constructor.
 */
#include "Menus/MotionXySkipsTestScreen.h"

#include "Translation.h"

#include <string>

namespace {

// Column widths in characters, passed to ljust so that the header and every row line up.
constexpr int HEADER_WIDTH = 10;
constexpr int AXIS_WIDTH = 5;
constexpr int ACCELERATION_WIDTH = 4;
constexpr int SEPARATOR_WIDTH = 5;
constexpr int RESULT_WIDTH = 4;

} // namespace

MotionXySkipsTestScreen::MotionXySkipsTestScreen(GuiScreen* parent)
    : DiagnosticsTestScreen(parent, PROCEDURE_KEY, AtEnd::KEEP_RESULTS),
      m_pending_text(getTranslation("@info", "...")), m_fail_text(getTranslation("@info", "FAIL")),
      m_pass_text(getTranslation("@info", "PASS"))
{
    // Called here so that the button reads CANCEL from construction on, not only after the base
    // reports a start.
    onStarted();
}

void MotionXySkipsTestScreen::onStarted()
{
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "CANCEL"));
}

UnicodeString MotionXySkipsTestScreen::result(DBusPrinter::MetaData const& metadata,
                                              std::string const& key) const
{
    auto const value = metadata.find(key);
    if (value == metadata.end()) {
        // Not tried yet.
        return m_pending_text;
    }
    // Any value other than 0 or 1 is shown as pending, the same as a missing key.
    switch (value->second.getInt()) {
    case 0:
        return m_fail_text;
    case 1:
        return m_pass_text;
    default:
        return m_pending_text;
    }
}

void MotionXySkipsTestScreen::onMetaData(DBusPrinter::MetaData const& metadata)
{
    auto const accelerations = metadata.find("accelerations");
    UnicodeString table = UnicodeString("mm/s^2").ljust(HEADER_WIDTH) + UnicodeString("X").ljust(AXIS_WIDTH) +
                          UnicodeString("Y").ljust(AXIS_WIDTH);
    // Without an accelerations entry, only the header row is shown.
    if (accelerations != metadata.end()) {
        for (UnicodeString const& acceleration :
             UnicodeString(accelerations->second.getString()).split(",")) {
            // Entries are trimmed and empty ones are skipped, so "1000, 2000," gives two rows,
            // 1000 and 2000.
            std::string const a = acceleration.strip().toUtf8();
            if (a.empty()) {
                continue;
            }
            // Example: for "1000" with X_1000_OK = 1 and no Y key, the row is "1000", then ":"
            // padded to 5, "PASS", a space, and "..." padded to 4.
            table += UnicodeString("\n") + UnicodeString(a).ljust(ACCELERATION_WIDTH) +
                     UnicodeString(":").ljust(SEPARATOR_WIDTH) +
                     result(metadata, "X_" + a + "_OK").ljust(RESULT_WIDTH) + UnicodeString(" ") +
                     result(metadata, "Y_" + a + "_OK").ljust(RESULT_WIDTH);
        }
    }
    setInfoText(table);
}
