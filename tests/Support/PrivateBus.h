#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <sys/types.h>

// A bus of the test's own: a dbus-daemon with tools/private-bus.conf that
// listens on a socket in a fresh temporary folder. The constructor points
// DBUS_SYSTEM_BUS_ADDRESS at it, so it must run before the program's first
// DBus::Bus::getInstance(); child processes started afterwards inherit it.
// The machine's own buses are never touched.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(PrivateBus const&) = delete;
    PrivateBus& operator=(PrivateBus const&) = delete;

    std::string const& address() const { return m_address; }

    // A round trip from the program's own connection to the bus, after which
    // every match rule that the program has added is in force: a signal
    // that a test double sends afterwards is sure to reach the program.
    static void sync();

    // Runs DBus::Bus::update() until condition holds; false if it does not
    // hold by the deadline.
    static bool deliverUntil(std::function<bool()> const& condition,
                             std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // An address where no bus listens, for tests of a program without a bus.
    static std::string unreachableAddress();

private:
    void stop();

    pid_t m_pid = -1;
    std::string m_folder;
    std::string m_address;
};
