#include "Menus/DiagnosticsTestScreen.h"

#include "Translation.h"

#include <utility>

DiagnosticsTestScreen::DiagnosticsTestScreen(GuiScreen* parent, std::string procedureKey, AtEnd atEnd)
    : RefreshedInfoScreen(parent, UnicodeString(), UnicodeString(), METADATA_MAX_AGE_MS),
      m_procedure_key(std::move(procedureKey)), m_at_end(atEnd)
{
    setOnButton([this] { onButton(); });
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachStartProcedure(m_procedure_key, [this](std::string const&) {
        begin();
        show();
    });
    printer->attachFinishedProcedure(m_procedure_key, [this] { onFinished(); });
}

bool DiagnosticsTestScreen::start(std::map<std::string, std::string> const& parameters)
{
    m_metadata_forgotten = true;
    if (!DBusPrinter::getInstance()->startProcedure(m_procedure_key, parameters)) {
        return false;
    }
    // Ready before the procedure's start arrives: the menu shows the screen at once.
    begin();
    return true;
}

void DiagnosticsTestScreen::begin()
{
    m_finished = false;
    m_results_read = false;
    onStarted();
    refreshSoon();
}

void DiagnosticsTestScreen::refresh()
{
    // The results of a finished test do not change: one last read is enough.
    if (m_finished && m_results_read) {
        return;
    }
    m_results_read = m_finished;
    // Right after a start, what the printer cached of an earlier run is
    // stale, and at the end what it cached during the run.
    std::uint64_t const maxAge = m_metadata_forgotten || m_finished ? 0 : METADATA_MAX_AGE_MS;
    m_metadata_forgotten = false;
    onMetaData(DBusPrinter::getInstance()->getMetaData(m_procedure_key, maxAge));
}

void DiagnosticsTestScreen::onFinished()
{
    if (m_at_end == AtEnd::CLOSE) {
        hideAll();
        return;
    }
    m_finished = true;
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
    refreshSoon();
}

void DiagnosticsTestScreen::onButton()
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    if (m_finished || !printer->isProcedureActive(m_procedure_key) ||
        !printer->messageProcedure(m_procedure_key, m_button_message)) {
        hideAll();
    }
}
