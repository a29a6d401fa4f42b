#pragma once

#include "Support/MockService.h"

#include <memory>
#include <string>
#include <vector>

namespace DBus {
class Proxy;
}

// The printer's services as one test double (MockService) that answers as an
// idle, healthy two-Hotcart printer does, both slots at 24.5 degrees. Each answer that tests change is an
// attribute of its object in the double, set with set():
//   printer: start_answer, message_answer (True), metadata (key -> dict),
//            cartridges (index -> dict of properties, 'serial' included)
//   system:  version, bom, developer, update_state, update_progress,
//            target_versions, update_completed, reset_refused
//   nfc:     hardware, tags, linked (index -> tag)
// Start a PrivateBus first.
class PrinterDouble
{
public:
    PrinterDouble();
    ~PrinterDouble();
    PrinterDouble(PrinterDouble const&) = delete;
    PrinterDouble& operator=(PrinterDouble const&) = delete;

    MockService& mock() { return m_mock; }
    // Sets an attribute of the object at path to a Python expression.
    void set(std::string const& path, std::string const& name, std::string const& value);
    // Sends a signal and waits until the program has handled it (and every
    // signal sent before it).
    void deliver(std::string const& path, std::string const& member, std::string const& signature,
                 std::string const& arguments, std::string const& interface = MockService::INTERFACE);
    // The calls received on path since the last clearCalls(), as MockService::calls gives them.
    std::vector<std::string> calls(std::string const& path) { return m_mock.calls(path); }
    // Only the calls of one member.
    std::vector<std::string> calls(std::string const& path, std::string const& member);
    void clearCalls() { m_mock.clearCalls(); }

    // Mounts a USB drive at /media/<name> with the given (empty) files, or
    // unmounts it, and tells the program as the system manager does.
    void insertDrive(std::string const& name, std::vector<std::string> const& files = {});
    void removeDrive(std::string const& name);

private:
    void writeMounts();

    MockService m_mock;
    std::unique_ptr<DBus::Proxy> m_marker;
    int m_markers = 0;
    std::vector<std::string> m_drives;
};
