/*
 * Starts a test program with fork and execv, sending its output and errors to a temporary file,
 * and keeps the child's pid until it is reaped. waitForExit polls for the exit and clears the pid
 * once the child is reaped. After that, the destructor only removes the output file; otherwise it
 * first kills and reaps the child. waitUntil is the 10 ms polling loop that waitForExit uses.
 */
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(std::vector<std::string> arguments,
                           std::map<std::string, std::string> const& environment)
{
#ifdef DISPLAY_EMULATOR
    // The display program of a cross build cannot run here by itself; every
    // other program (the bus, the test doubles) is this machine's own.
    if (!arguments.empty() && arguments.front() == DISPLAY_EXECUTABLE) {
        // The emulator becomes argv[0], with the display program as its first argument.
        arguments.insert(arguments.begin(), DISPLAY_EMULATOR);
    }
#endif
    // mkstemp replaces the six X's with a unique suffix and opens the file; the name is kept for
    // output() and the destructor.
    char name[] = "/tmp/display-test-output-XXXXXX";
    int const output = mkstemp(name);
    m_output_path = name;

    m_pid = fork();
    if (m_pid == 0) {
        for (auto const& [key, value] : environment) {
            // An empty value removes the variable from the child's environment instead of setting
            // it empty.
            if (value.empty()) {
                unsetenv(key.c_str());
            } else {
                setenv(key.c_str(), value.c_str(), 1);
            }
        }
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto const& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a path. It returns only on
        // failure, and perror then writes to the output file because stderr is already redirected.
        // _exit(127) ends the child without running the parent's exit handlers.
        execv(argv[0], argv.data());
        std::perror("execv");
        _exit(127);
    }
    // The parent closes its copy of the descriptor; the child writes through its own.
    close(output);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    unlink(m_output_path.c_str());
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    int status = 0;
    bool const exited = waitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeout);
    if (!exited) {
        return std::nullopt;
    }
    m_pid = -1;
    // A signal is reported as 128 plus its number, so SIGKILL gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ChildProcess::output() const
{
    std::ifstream file(m_output_path);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

bool waitUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // The condition is tested before the deadline, so even a zero timeout checks it once.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
