#pragma once

#include "DBus/DBusPrinter.h"
#include "Menus/Components/RefreshedInfoScreen.h"

#include <cstdint>
#include <map>
#include <string>

// A service test that a printer procedure runs: the screen shows when the
// procedure starts (from here or from outside) and follows its metadata. At
// the end it either closes or, for a test whose results stay worth reading,
// turns its button into a return button.
//
// The button never traps anyone: while the procedure runs it sends the
// screen's message to it, and when the procedure is not running, or refuses
// the message, it closes the screen.
class DiagnosticsTestScreen : public RefreshedInfoScreen
{
public:
    static constexpr std::uint64_t METADATA_MAX_AGE_MS = 500;

    enum class AtEnd
    {
        CLOSE,
        KEEP_RESULTS,
    };

    DiagnosticsTestScreen(GuiScreen* parent, std::string procedureKey, AtEnd atEnd);

    // Starts the procedure with its metadata forgotten; false when the
    // printer refused to start it.
    bool start(std::map<std::string, std::string> const& parameters = {});

    std::string const& getProcedureKey() const { return m_procedure_key; }
    bool isFinished() const { return m_finished; }

protected:
    // Builds the screen's texts from the procedure's metadata.
    virtual void onMetaData(DBusPrinter::MetaData const& metadata) = 0;
    // Called when the procedure starts (or the printer accepted a start from
    // here), before the screen shows.
    virtual void onStarted() {}

    // What the button sends while the procedure runs.
    void setButtonMessage(std::string const& message) { m_button_message = message; }

private:
    void refresh() override;
    void begin();
    void onFinished();
    void onButton();

    std::string m_procedure_key;
    AtEnd m_at_end;
    std::string m_button_message = "ABORT";
    bool m_finished = false;
    bool m_results_read = false;
    bool m_metadata_forgotten = false;
};
