#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program started by a test, with extra environment variables and its
// standard output and error collected in a file. Killed when destroyed. The
// display program of a cross build runs under the build's emulator.
class ChildProcess
{
public:
    ChildProcess(std::vector<std::string> arguments, std::map<std::string, std::string> const& environment);
    ~ChildProcess();
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    // The exit status, or nothing if it still runs after the time-out.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    std::string output() const;

private:
    pid_t m_pid = -1;
    std::string m_output_path;
};

// Polls condition until it holds or the deadline passes.
bool waitUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout);
