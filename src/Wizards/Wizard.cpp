/*
 * Follows one printer procedure through callbacks registered with the printer service under a
 * procedure key, and keeps a map from step names to pages plus a list of initial pages. A start
 * report raises the wizard and its initial pages, then shows the reported step's pages; a
 * next-step report swaps pages; the finish report hides everything. Start and next-step reports
 * also increment a counter that pages read to tell reports apart.
 */
#include "Wizards/Wizard.h"

#include "Check.h"
#include "DBus/DBusPrinter.h"

Wizard::Wizard(GuiScreen* parent, std::string const& procedureKey)
    : GuiScreen(parent), m_procedure_key(procedureKey)
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachStartProcedure(m_procedure_key,
                                  [this](std::string const& step) { onProcedureStart(step); });
    printer->attachFinishedProcedure(m_procedure_key, [this] { onProcedureFinished(); });
    printer->attachNextStepProcedure(m_procedure_key,
                                     [this](std::string const& step) { onProcedureNextStep(step); });
}

void Wizard::addInitialPage(GuiScreen* screen)
{
    DISPLAY_CHECK(screen->getParent() == this);
    m_initial_pages.push_back(screen);
}

void Wizard::addPage(std::string const& step, GuiScreen* screen)
{
    DISPLAY_CHECK(screen->getParent() == this);
    // operator[] creates the step's list on first use; adding the same page twice puts it in the
    // list twice.
    m_step_pages[step].push_back(screen);
}

bool Wizard::start(std::map<std::string, std::string> const& arguments)
{
    return DBusPrinter::getInstance()->startProcedure(m_procedure_key, arguments);
}

bool Wizard::abort()
{
    return DBusPrinter::getInstance()->messageProcedure(m_procedure_key, "ABORT");
}

DBusPrinter::MetaData const& Wizard::getMetaData(std::uint64_t maxAgeMs) const
{
    return DBusPrinter::getInstance()->getMetaData(m_procedure_key, maxAgeMs);
}

DBusPrinter::MetaData Wizard::textValues(DBusPrinter::MetaData metadata)
{
    // Erases in place using the iterator that erase returns; the map is a copy, so the caller's
    // metadata is untouched.
    for (auto entry = metadata.begin(); entry != metadata.end();) {
        Variant const& value = entry->second;
        if (value.isString() || value.isInt() || value.isDouble()) {
            ++entry;
        } else {
            entry = metadata.erase(entry);
        }
    }
    return metadata;
}

UnicodeString Wizard::fillPlaceholders(UnicodeString const& text, DBusPrinter::MetaData const& metadata)
{
    return text.formatMap(textValues(metadata));
}

void Wizard::showScreenWithStepKey(std::string const& step)
{
    auto const pages = m_step_pages.find(step);
    if (pages == m_step_pages.end()) {
        return;
    }
    // Hides every initial and registered page before showing the step's pages, so a page shared by
    // several steps ends up visible.
    for (GuiScreen* page : m_initial_pages) {
        page->hideAll();
    }
    for (auto const& entry : m_step_pages) {
        for (GuiScreen* page : entry.second) {
            page->hideAll();
        }
    }
    for (GuiScreen* page : pages->second) {
        page->show();
    }
}

void Wizard::onProcedureStart(std::string const& step)
{
    ++m_step_reports;
    show();
    // Initial pages are shown first; when the step has pages, the call below hides them again.
    for (GuiScreen* page : m_initial_pages) {
        page->show();
    }
    showScreenWithStepKey(step);
}

void Wizard::onProcedureNextStep(std::string const& step)
{
    ++m_step_reports;
    showScreenWithStepKey(step);
}

void Wizard::onProcedureFinished()
{
    hideAll();
}
