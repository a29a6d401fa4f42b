#pragma once

#include <string>
#include <vector>

class MockService;

// The procedure side of the printer service, played by a MockService that
// owns the printer's bus name: it answers startProcedure, messageProcedure
// (both accepted until a test refuses them), getProcedureMetaData (from a
// Python dictionary per key) and getActiveProcedures, and sends the
// procedure signals. Each signal is waited for until the program has handled
// it, and a frame is drawn after it, so a test reads the screen that a person
// would see next.
class PrinterProcedures
{
public:
    static constexpr char const* IDLE_PRINTER =
        "{'state': 'idle', 'job_state': 'none', 'hotend_count': dbus.Int32(2)}";

    // printerProperties: what the printer object's getProperties answers, as
    // a Python dictionary.
    explicit PrinterProcedures(MockService& service, std::string const& printerProperties = IDLE_PRINTER);

    // The metadata the service answers for key, as a Python dictionary:
    // "{'display_hotend_nr': dbus.Int32(1), 'progress': 0.5}".
    void setMetaData(std::string const& key, std::string const& pythonDictionary);
    // The procedures getActiveProcedures answers, as a Python list of
    // (key, step) tuples.
    void setActive(std::string const& pythonList);
    // Whether startProcedure and messageProcedure accept.
    void acceptStarts(bool accept);
    void acceptMessages(bool accept);

    void start(std::string const& key, std::string const& step);
    void next(std::string const& key, std::string const& step);
    void finish(std::string const& key);

    // The calls on the printer object since the last clearCalls, as
    // "member(arguments)"; the metadata reads only with withMetaData.
    std::vector<std::string> calls(bool withMetaData = false);
    // Only the messageProcedure and startProcedure calls.
    std::vector<std::string> answers();
    void clearCalls();

private:
    void deliver(std::string const& member, std::string const& signature, std::string const& arguments);

    MockService& m_service;
    int m_markers = 0;
};
