#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// A test double for remote services: a python-dbusmock process on the bus
// named by DBUS_SYSTEM_BUS_ADDRESS (start a PrivateBus first) that owns the
// given bus names. It answers the methods that a test adds, emits signals on
// request and records every method call that reaches it, exactly as it went
// over the wire. Values are written as Python expressions (dbus-python types
// for exact wire types: "dbus.UInt32(5)", "dbus.Int32(7, variant_level=2)")
// and recorded calls read back in the GVariant text notation:
//     factoryReset('DESTROY')   clearError(uint32 3, uint32 12)
//     startProcedure('PRINT', {'origin': <'USB'>})   startProcedure('HOME', @a{sv} {})
// Failures of the double throw std::runtime_error, which fails the test.
class MockService
{
public:
    static constexpr char const* INTERFACE = "nl.orvane";

    explicit MockService(std::vector<std::string> const& busNames);
    explicit MockService(std::string const& busName);
    ~MockService();
    MockService(MockService const&) = delete;
    MockService& operator=(MockService const&) = delete;

    // Adds a method. code is Python run on each call, with the arguments in
    // `args`; it answers by setting `ret` (a tuple for several results) or
    // fails by raising dbus.exceptions.DBusException.
    void addMethod(std::string const& path, std::string const& member, std::string const& inSignature,
                   std::string const& outSignature, std::string const& code = "",
                   std::string const& interface = INTERFACE);
    // A method that always answers with the Python expression result.
    void addMethodReturning(std::string const& path, std::string const& member,
                            std::string const& inSignature, std::string const& outSignature,
                            std::string const& result, std::string const& interface = INTERFACE);
    // Serves getProperties, setProperty and propertyChanged the way the
    // printer's objects do, starting from a Python dictionary such as
    // "{'state': 'idle', 'hotend_count': dbus.Int32(2)}": a set value is
    // stored, announced with propertyChanged and accepted.
    void addProperties(std::string const& path, std::string const& values,
                       std::string const& interface = INTERFACE);
    // Sends a signal from path; arguments is a Python list matching signature.
    void emitSignal(std::string const& path, std::string const& member, std::string const& signature,
                    std::string const& arguments, std::string const& interface = INTERFACE);

    // The calls received on path (every path when empty) since the start or
    // the last clearCalls(), oldest first, as "member(arguments)".
    std::vector<std::string> calls(std::string const& path = "");
    // The same with path and interface in front: "/a/b nl.orvane member(arguments)".
    std::vector<std::string> fullCalls();
    void clearCalls();

    // Takes one more bus name, as a service that starts does once its
    // objects are in place.
    void claim(std::string const& busName);

    // Ends the service at once, the way a crash would.
    void kill();
    // Stops the service's process (SIGSTOP), the way a hung service stands
    // still, and lets it go on (SIGCONT). Send it no commands meanwhile.
    void pause();
    void resume();

    // Runs one Python statement in the double and returns what it said.
    std::vector<std::string> run(std::string const& statement);
    // A Python string literal of text.
    static std::string quote(std::string const& text);

private:
    std::string readLine();

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
    std::string m_pending;
};
