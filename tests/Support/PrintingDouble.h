#pragma once

#include "Support/MockService.h"
#include "Support/PrinterProcedures.h"

#include <string>
#include <vector>

// The printer service as the printing screens meet it, played by a
// MockService that owns the printer's bus name (start a PrivateBus first):
// the procedures of PrinterProcedures, starts refused per key, and
// - properties on the printer, the build plate, the print head and both
//   slots, answered by getProperties and set by setProperty (which stores,
//   announces and accepts, unless a test refuses the property);
// - getSupportedFileTypes and getHotendCartridgeProperty;
// - property changes, each waited for until the program has handled it (no
//   frame is drawn).
// Values are Python expressions as MockService takes them.
class PrintingDouble
{
public:
    static constexpr char const* PRINTER = "/nl/orvane/printer";
    static constexpr char const* BED = "/nl/orvane/printer/bed";
    static constexpr char const* HEAD = "/nl/orvane/printer/head/0";
    static constexpr char const* SLOT_0 = "/nl/orvane/printer/head/0/slot/0";
    static constexpr char const* SLOT_1 = "/nl/orvane/printer/head/0/slot/1";

    // An idle printer with two slots holding cartridges and its settings at
    // their usual values.
    PrintingDouble();

    MockService& service() { return m_service; }
    PrinterProcedures& procedures() { return m_procedures; }

    // Changes a property on the service side and waits until the program's
    // cache holds it.
    void change(std::string const& path, std::string const& name, std::string const& pythonValue);
    // Sets what getProperties answers, for objects the program has not read yet.
    void preset(std::string const& path, std::string const& name, std::string const& pythonValue);
    // Takes a property away from what getProperties answers.
    void remove(std::string const& path, std::string const& name);
    // Whether setProperty accepts a name on path (it does until refused).
    void refuseWrites(std::string const& path, std::string const& name, bool refuse = true);
    void refuseStarts(std::string const& key, bool refuse = true);
    void setSupportedFileTypes(std::string const& pythonList);

    // Waits until everything the double has sent so far has reached the
    // program (and run its callbacks).
    void deliver();

    // The startProcedure calls since the procedures' last clearCalls.
    std::vector<std::string> starts();
    // The writes since then, as "path name value".
    std::vector<std::string> writes();

private:
    MockService m_service;
    PrinterProcedures m_procedures;
    int m_markers = 0;
};
