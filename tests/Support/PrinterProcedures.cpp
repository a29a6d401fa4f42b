/*
 * Gives a MockService the printer's procedure methods, whose bodies read the attributes
 * accept_starts, accept_messages, metadata and active; the setters rewrite those attributes as
 * Python statements. start, next and finish each send a procedure signal through deliver().
 * deliver() follows that signal with a finished signal for a marker key the program counts, waits
 * until the count rises and then draws frames. calls() and answers() narrow the recorded printer
 * calls by member prefix.
 */
#include "PrinterProcedures.h"

#include "DBus/DBusPrinter.h"
#include "MockService.h"
#include "PrivateBus.h"
#include "WidgetScreen.h"

#include <gtest/gtest.h>

namespace {

// A procedure that nothing follows: its finish signal, sent after another
// signal, tells that the other one has been handled.
constexpr char const* MARKER = "TEST_SIGNAL_MARKER";

std::string printer()
{
    // The Python expression for the printer object in the double's object table, which every
    // setter assigns into.
    return "objects[" + MockService::quote(DBusPrinter::PATH) + "]";
}

bool startsWith(std::string const& text, char const* prefix)
{
    // rfind starting at position 0 can only match there, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

PrinterProcedures::PrinterProcedures(MockService& service, std::string const& printerProperties)
    : m_service(service)
{
    m_service.addProperties(DBusPrinter::PATH, printerProperties);
    m_service.addMethod(DBusPrinter::PATH, "startProcedure", "sa{sv}", "b", "ret = self.accept_starts");
    m_service.addMethod(DBusPrinter::PATH, "messageProcedure", "ss", "b", "ret = self.accept_messages");
    m_service.addMethod(DBusPrinter::PATH, "getProcedureMetaData", "s", "a{sv}",
                        "ret = dbus.Dictionary(self.metadata.get(args[0], {}), signature='sv')");
    m_service.addMethod(DBusPrinter::PATH, "getActiveProcedures", "", "a(ss)",
                        "ret = dbus.Array(self.active, signature='(ss)')");
    // The attributes must exist before the first call reaches the method bodies that read them.
    m_service.run(printer() + ".metadata = {}");
    m_service.run(printer() + ".active = []");
    acceptStarts(true);
    acceptMessages(true);
    // The program's own printer object counts the marker's finish signals, so the wait in
    // deliver() ends only after the program has processed the signal.
    DBusPrinter::getInstance()->attachFinishedProcedure(MARKER, [this] { ++m_markers; });
    PrivateBus::sync();
}

void PrinterProcedures::setMetaData(std::string const& key, std::string const& pythonDictionary)
{
    m_service.run(printer() + ".metadata[" + MockService::quote(key) + "] = " + pythonDictionary);
}

void PrinterProcedures::setActive(std::string const& pythonList)
{
    m_service.run(printer() + ".active = " + pythonList);
}

void PrinterProcedures::acceptStarts(bool accept)
{
    m_service.run(printer() + ".accept_starts = " + (accept ? "True" : "False"));
}

void PrinterProcedures::acceptMessages(bool accept)
{
    m_service.run(printer() + ".accept_messages = " + (accept ? "True" : "False"));
}

void PrinterProcedures::deliver(std::string const& member, std::string const& signature,
                                std::string const& arguments)
{
    int const before = m_markers;
    m_service.emitSignal(DBusPrinter::PATH, member, signature, arguments);
    m_service.emitSignal(DBusPrinter::PATH, "onProcedureFinished", "s", std::string("['") + MARKER + "']");
    // EXPECT_TRUE does not return on a timeout, so frames are still drawn and the test goes on
    // after reporting the failure.
    EXPECT_TRUE(PrivateBus::deliverUntil([&] { return m_markers > before; })) << member << arguments;
    // Draws after the signal is handled, so the screen reflects it.
    WidgetScreen::runFrames();
}

void PrinterProcedures::start(std::string const& key, std::string const& step)
{
    deliver("onProcedureStart", "ss", "[" + MockService::quote(key) + ", " + MockService::quote(step) + "]");
}

void PrinterProcedures::next(std::string const& key, std::string const& step)
{
    deliver("onProcedureNextStep", "ss",
            "[" + MockService::quote(key) + ", " + MockService::quote(step) + "]");
}

void PrinterProcedures::finish(std::string const& key)
{
    deliver("onProcedureFinished", "s", "[" + MockService::quote(key) + "]");
}

std::vector<std::string> PrinterProcedures::calls(bool withMetaData)
{
    std::vector<std::string> result;
    for (auto const& call : m_service.calls(DBusPrinter::PATH)) {
        // Metadata reads are dropped unless withMetaData is set; every other printer call is kept
        // in its recorded order.
        if (withMetaData || !startsWith(call, "getProcedureMetaData(")) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<std::string> PrinterProcedures::answers()
{
    std::vector<std::string> result;
    for (auto const& call : m_service.calls(DBusPrinter::PATH)) {
        // Keeps only the two calls that carry a choice back to the printer.
        if (startsWith(call, "messageProcedure(") || startsWith(call, "startProcedure(")) {
            result.push_back(call);
        }
    }
    return result;
}

void PrinterProcedures::clearCalls()
{
    m_service.clearCalls();
}
