#pragma once

#include "Menus/DiagnosticsTestScreen.h"

// The XY motion stress test: a table of the accelerations tried and whether
// each axis kept its steps at each; the table stays after the test ends,
// until RETURN.
class MotionXySkipsTestScreen : public DiagnosticsTestScreen
{
public:
    static constexpr char const* PROCEDURE_KEY = "TEST_XY_MOTION_SKIPS";

    explicit MotionXySkipsTestScreen(GuiScreen* parent);

protected:
    void onMetaData(DBusPrinter::MetaData const& metadata) override;
    void onStarted() override;

private:
    UnicodeString result(DBusPrinter::MetaData const& metadata, std::string const& key) const;

    UnicodeString m_pending_text;
    UnicodeString m_fail_text;
    UnicodeString m_pass_text;
};
