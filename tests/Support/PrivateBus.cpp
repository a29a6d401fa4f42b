/*
 * Starts a private dbus-daemon in a child process, reads the address it prints, and points
 * DBUS_SYSTEM_BUS_ADDRESS at it, so later system-bus connections in this process go there. stop()
 * ends the daemon, first with SIGTERM and then with SIGKILL after five seconds, and deletes its
 * temporary folder; it runs from the destructor and after a failed start. sync() makes a blocking
 * round trip to the daemon on the program's connection. deliverUntil() pumps the program's bus
 * until a condition holds or a timeout passes.
 */
#include "PrivateBus.h"

#include "DBus/Bus.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef DISPLAY_SOURCE_DIR
#error "DISPLAY_SOURCE_DIR must name the source tree"
#endif

namespace {

constexpr auto START_TIMEOUT = std::chrono::seconds(10);
constexpr auto STOP_TIMEOUT = std::chrono::seconds(5);

// Reads one line from fd, giving up at the deadline.
std::string readLine(int fd, std::chrono::steady_clock::time_point deadline)
{
    // Reads one byte at a time so nothing after the newline is taken from the pipe.
    std::string line;
    for (;;) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw std::runtime_error("dbus-daemon did not say its address in time");
        }
        pollfd ready{fd, POLLIN, 0};
        // A poll timeout or interruption loops back, where the deadline check ends the wait.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char c = 0;
        ssize_t const got = read(fd, &c, 1);
        // End of file means the daemon exited or failed to start before printing its address.
        if (got <= 0) {
            throw std::runtime_error("dbus-daemon ended before it said its address");
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

} // namespace

PrivateBus::PrivateBus()
{
    // mkdtemp replaces the XXXXXX in place, so name holds the created folder afterwards.
    char name[] = "/tmp/display-bus-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        throw std::runtime_error("cannot create a folder for the private bus");
    }
    m_folder = name;
    std::string const listen = "--address=unix:path=" + m_folder + "/system_bus_socket";
    std::string const config = std::string("--config-file=") + DISPLAY_SOURCE_DIR + "/tools/private-bus.conf";
    std::string const log = m_folder + "/dbus-daemon.log";

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create a pipe for the private bus");
    }
    // Taken before fork so the child can tell whether the parent died before the death signal was
    // armed.
    pid_t const parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // A test process that is killed must not leave its bus behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent is already gone, the death signal would never come, so the child exits
        // instead of starting an orphan daemon.
        if (getppid() != parent) {
            _exit(127);
        }
        // The address goes to fd 3; the daemon's complaints to its log.
        dup2(pipeFds[1], 3);
        fcntl(3, F_SETFD, 0);
        int const logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (logFd >= 0) {
            dup2(logFd, STDOUT_FILENO);
            dup2(logFd, STDERR_FILENO);
        }
        execl("/usr/bin/dbus-daemon", "dbus-daemon", config.c_str(), listen.c_str(), "--nofork",
              "--nopidfile", "--print-address=3", static_cast<char*>(nullptr));
        // Reached only when execl fails.
        _exit(127);
    }
    // Closing the parent's write end lets read() see end of file once the daemon exits.
    close(pipeFds[1]);
    try {
        m_address = readLine(pipeFds[0], std::chrono::steady_clock::now() + START_TIMEOUT);
    } catch (...) {
        close(pipeFds[0]);
        // Kills the child and removes the folder before the error propagates, since the destructor
        // does not run for a throwing constructor.
        stop();
        throw;
    }
    close(pipeFds[0]);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.c_str(), 1);
}

PrivateBus::~PrivateBus()
{
    stop();
}

void PrivateBus::stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        auto const deadline = std::chrono::steady_clock::now() + STOP_TIMEOUT;
        // Checks every millisecond whether the daemon has been reaped, until the deadline.
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Resetting the pid and clearing the folder make a second stop() do nothing.
        m_pid = -1;
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        // The error_code overload keeps cleanup from throwing, including from the destructor.
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }
}

void PrivateBus::sync()
{
    DBusConnection* connection = DBus::Bus::getInstance()->getConnection();
    // Without a program connection there is nothing to wait on.
    if (connection == nullptr) {
        return;
    }
    DBusMessage* ping = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus", "GetId");
    // Blocks with the library's default timeout; the daemon answers only after it has processed
    // earlier messages on this connection, and a failed call is ignored.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, ping, -1, nullptr);
    dbus_message_unref(ping);
    if (reply != nullptr) {
        dbus_message_unref(reply);
    }
}

std::string PrivateBus::unreachableAddress()
{
    return "unix:path=/nonexistent/display-test-no-bus";
}

bool PrivateBus::deliverUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    // The bus is pumped at least once before the condition is checked, even when the timeout has
    // already passed.
    for (;;) {
        DBus::Bus::getInstance()->update();
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
