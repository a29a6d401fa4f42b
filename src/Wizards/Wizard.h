#pragma once

#include "DBus/DBusPrinter.h"
#include "Gui/GuiScreen.h"
#include "UnicodeString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// An invisible container that follows one printer procedure: for every step
// the printer service reports it shows the pages registered under that step
// name and hides the others. It raises itself when the procedure starts
// (wherever it was started) and hides with everything under it when the
// procedure finishes. The service decides the order of the steps; pages
// answer it with messages and never change the page themselves.
//
// Pages are child screens of the wizard. When several are visible the one
// created first is in front, so a wizard chains an explanation in front of
// the page that acts by registering both under one step.
class Wizard : public GuiScreen
{
public:
    // Registers the start, finish and next-step callbacks for the key, in
    // that order. The wizard starts hidden.
    Wizard(GuiScreen* parent, std::string const& procedureKey);

    // Shown whenever the procedure starts, until a step with pages arrives.
    // The page must be a child of this wizard.
    void addInitialPage(GuiScreen* screen);
    // A step may have several pages, and a page may serve several steps.
    // The page must be a child of this wizard.
    void addPage(std::string const& step, GuiScreen* screen);

    // Asks the service to start the procedure; nothing shows until the
    // service reports the start. Returns the service's answer.
    bool start(std::map<std::string, std::string> const& arguments = {});
    // Sends "ABORT" to the procedure; returns the service's answer.
    bool abort();
    std::string const& getProcedureKey() const { return m_procedure_key; }
    // The procedure's metadata, at most maxAgeMs old (0 fetches it anew).
    DBusPrinter::MetaData const& getMetaData(std::uint64_t maxAgeMs) const;

    // The values of metadata that can fill a text: texts and numbers. Any
    // other value is left out, so that its placeholder stays empty.
    static DBusPrinter::MetaData textValues(DBusPrinter::MetaData metadata);
    // The text with its placeholders filled from the metadata's text values.
    static UnicodeString fillPlaceholders(UnicodeString const& text, DBusPrinter::MetaData const& metadata);

    // Shows the pages of step and hides all others; a step without pages
    // changes nothing, so the page in front stays.
    void showScreenWithStepKey(std::string const& step);

    // How many start and step reports the wizard has received. A page that
    // sent its answer compares it to tell the next report from the step it
    // answered, even when the next step shows the same page again.
    unsigned getStepReportCount() const { return m_step_reports; }

private:
    void onProcedureStart(std::string const& step);
    void onProcedureNextStep(std::string const& step);
    void onProcedureFinished();

    std::string m_procedure_key;
    std::vector<GuiScreen*> m_initial_pages;
    std::map<std::string, std::vector<GuiScreen*>> m_step_pages;
    unsigned m_step_reports = 0;
};
